#pragma once
// TQRStandardPreview: the one print-preview window of every report, driven from the
// keyboard (F7 search, F8 to F10 zoom, F11 printer setup, F12 save, Enter print the copies,
// Esc close, page keys and the wheel to move through the pages).
#include <QDialog>
#include <QScrollArea>
#include <functional>
#include <memory>

#include "platform/qt/report.h"

class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace datamodel::forms {

// The page view: one page of the prepared report at a zoom, inside scroll bars. Pages are
// measured at a fixed 96 pixels per inch at 100 %, whatever the screen.
class TQRPreview : public QScrollArea {
    Q_OBJECT
public:
    explicit TQRPreview(QWidget* parent = nullptr);
    void setPages(const report::PreparedReport* pages);
    // 1-based; set clamps to the pages there are.
    int pageNumber() const { return page_; }
    void setPageNumber(int n);
    double zoom() const { return zoom_; }
    void setZoom(double percent);
    void zoomToFit();
    void zoomToWidth();
    // Recomputes a fit or width zoom for the current view size and repaints.
    void refresh();

signals:
    // The wheel turned away from the user (true) or toward the user (false).
    void wheelTurned(bool away);

protected:
    void wheelEvent(QWheelEvent* e) override;

private:
    enum class Mode { Percent, Fit, Width };
    void apply();
    const report::PreparedReport* pages_ = nullptr;
    QWidget* sheet_;
    int page_ = 1;
    double zoom_ = 100;
    Mode mode_ = Mode::Percent;
};

class TQRStandardPreview : public QDialog {
    Q_OBJECT
public:
    // A preview of `pages`, the run of `master`; printing runs `master` again for each copy.
    // Without a master the stored pages are printed as they stand. `master` must outlive the window.
    TQRStandardPreview(report::PreparedReport pages, report::Report* master = nullptr, QWidget* parent = nullptr);
    ~TQRStandardPreview() override;

    // Runs the report and shows its preview modally; returns when it is closed.
    static void ShowModal(report::Report& r, QWidget* parent = nullptr);
    // Runs the report and shows its preview; the window frees itself when closed.
    static TQRStandardPreview* Show(report::Report& r, QWidget* parent = nullptr);
    // The title of the report being previewed (empty when none).
    static QString ReportTitle();

    // The pages shown, every one whole (a copy: the window keeps them packed).
    report::PreparedReport pages() const { return pages_.unpacked(); }
    int pageCount() const { return pages_.pageCount(); }
    // Printer chosen in the printer setup; none until then (the report's printer index is used).
    QPrinter* printer() const { return printer_.get(); }
    void setPrinter(std::unique_ptr<QPrinter> printer);

    // The export formats offered after the pack's own: description and file extension.
    struct ExportFilter {
        QString description;
        QString extension;  // upper case
        // Writes the pages (`shown`: the 0-based page on view); false and the reason when it
        // could not.
        std::function<bool(const report::PreparedReport&, const QString& fileName, int shown, QString* error)> write;
    };
    static const std::vector<ExportFilter>& exportFilters();
    // The save dialog's list: the default save type, the report pages, then the exports.
    QStringList saveFilters() const;
    // Saves under `fileName` as the save dialog's filter at `filterIndex` says (what follows the
    // dialog). A name whose extension no engine writes, or a file that could not be written,
    // is told in a message; returns false when nothing was written.
    bool SaveTo(QString fileName, int filterIndex);

    void FirstPageClick();
    void PrevPageClick();
    void NextPageClick();
    void LastPageClick();
    void ZoomToFitClick();
    void ZoomToWidthClick();
    void ZoomTo100Click();
    void PrintClick();
    void PrintSetupClick();
    void SaveClick();
    void FindButtonClick();
    void GotoPageButtonClick();

    QLabel* Image1;
    QWidget* pn_nav;
    QPushButton* FindButton;
    QPushButton* ZoomFit;
    QPushButton* ZoomToWidth;
    QPushButton* Zoom100;
    QPushButton* FirstPage;
    QPushButton* PreviousPage;
    QLabel* Label1;
    QSpinBox* copias;
    QPushButton* nextPage;
    QPushButton* LastPage;
    QPushButton* PrintSetup;
    QPushButton* SaveReport;
    QPushButton* Print;
    QPushButton* ExitButton;
    QTabWidget* Tabs;
    QTableWidget* ThumbGrid;
    QLabel* SearchTextLabel;
    QListWidget* SearchResultBox;
    TQRPreview* QRPreview;
    QLabel* PageLabel;
    QLabel* TitleLabel;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void goToPage(int n);
    void updateStatus();
    void scrollUp();
    void scrollDown();
    bool callHook(int action);
    void thumbMetrics();
    void drawThumb(QPainter& p, const QRect& cell, int row) const;
    QString defaultSaveExtension() const;

    report::PreparedReport pages_;
    report::Report* master_;
    std::unique_ptr<QPrinter> printer_;
    bool showThumbs_ = true, showSearch_ = true;
    int zoomMode_ = 0;
    int zoomPercent_ = 100;
    bool zoomDone_ = false;
    double thumbTextHeight_ = 0, thumbWidth_ = 0, thumbHeight_ = 0, thumbOffset_ = 0;
    bool thumbGuard_ = false;  // a page change started from the thumbnail grid
    bool navGuard_ = false;    // a page change started by the navigation code
    friend class ThumbDelegate;
};

}  // namespace datamodel::forms
