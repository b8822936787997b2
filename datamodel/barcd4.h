#pragma once
// The barcode control: draws its text as a bar code on its own area, or on any other
// drawing surface (an image, a report page, another widget being painted) at that
// surface's resolution. The symbol patterns come from barcodeencoding.h; this unit
// only lays them out in pixels.
#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>

#include "platform/core/datalink.h"

class QPainter;
class QPaintDevice;

namespace datamodel::forms {

enum class TBarCodeType {
    Code39,
    Interleaved2Of5,
    Code128,
    PostNet,
    PostnetZip,
    PostNetZipPlus4,
    Postnet11,
    EAN,
    EAN8,
    EAN13,
    ITF14,
    FIMA,
    FIMB,
    FIMC,
    EAN128,
};

class TPrintBarcode : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxTextLength = 280;

    explicit TPrintBarcode(QWidget* parent = nullptr);

    // The data to encode; longer texts are cut to kMaxTextLength characters.
    QString Text() const { return text_; }
    void SetText(const QString& text);

    TBarCodeType BarCodeType() const { return type_; }
    // The POSTNET kinds also switch AutoSizing on.
    void SetBarCodeType(TBarCodeType type);

    bool ClearZone() const { return clearZone_; }
    void SetClearZone(bool on);

    // Size and place in inches at the resolution of the control's own screen: writing
    // sets Round(resolution x inches) pixels, reading gives pixels / resolution rounded
    // to three decimals. Negative or non-finite values are ignored.
    double HeightInInches() const;
    double WidthInInches() const;
    double TopInInches() const;
    double LeftInInches() const;
    void SetHeightInInches(double inches);
    void SetWidthInInches(double inches);
    void SetTopInInches(double inches);
    void SetLeftInInches(double inches);

    bool AutoPosition() const { return autoPosition_; }
    void SetAutoPosition(bool on) { autoPosition_ = on; }

    bool AutoSizing() const { return autoSizing_; }
    void SetAutoSizing(bool on);

    // Size factor of the EAN family (0.8 to 2.0) and module width in millimetres of
    // Code 128 / EAN-128 (0.2 to 1.25); written while another symbology is chosen, or
    // not a number, it is ignored.
    double Magnification() const { return magnification_; }
    void SetMagnification(double value);

    QColor BarColor() const { return barColor_; }
    void SetBarColor(const QColor& color);
    // Colour of spaces and background.
    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

    // Data binding through the control's own field data link: whenever the bound
    // field's data changes, DataChange runs with the field's text.
    QString DataField() const { return dataField_; }
    void SetDataField(const QString& name);
    platform::DataSource* DataSource() const { return link_->GetDataSource(); }
    void SetDataSource(platform::DataSource* source) { link_->SetDataSource(source); }
    void DataChange(const QString& fieldText);

    // Draws the current text on `target` at `resolution` dots per inch (below 5: the
    // screen's). A paged device (printer, PDF writer) always uses its own horizontal
    // and vertical resolutions. With the control itself as target the control is
    // repainted; a widget other than the control can only be drawn on from its own
    // paint handler (use the painter form there).
    void DrawBarcode(QPaintDevice* target, int resolution);
    // Draws through an open painter; its device is the target.
    void DrawBarcode(QPainter& painter, int resolution);

    // Pixels per inch of the screen the control is shown on.
    int ScreenResolutionX() const;
    int ScreenResolutionY() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Plan;
    struct Target;
    Plan plan(const Target& target) const;
    void draw(QPainter& painter, const Target& target) const;
    Target targetFor(const QPaintDevice* device, int resolution) const;
    // Takes the size the code asks for on the control's own area and redraws.
    void refresh();

    // Mouse editing.
    enum Edge { EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8 };
    int edgesAt(const QPoint& pos) const;
    void updateCursor(const QPoint& pos);

    QString text_;
    TBarCodeType type_ = TBarCodeType::Interleaved2Of5;
    bool clearZone_ = true;
    bool autoPosition_ = false;
    bool autoSizing_ = true;
    double magnification_ = 1.0;
    QColor barColor_ = Qt::black;
    QColor color_ = Qt::white;
    QString dataField_;
    std::unique_ptr<platform::FieldDataLink> link_;

    int dragEdges_ = 0;  // 0 while not dragging; 16 = moving
    QPoint dragStart_;   // in the parent's coordinates
    QRect dragStartRect_;
    QRect dragRect_;
    QPointer<QWidget> overlay_;
    friend class TPrintBarcodeOverlay;
};

}  // namespace datamodel::forms
