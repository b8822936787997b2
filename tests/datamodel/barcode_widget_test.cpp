// Moving and resizing the barcode control with the mouse, as a user on a form would.
#include <QtTest>

#include "datamodel/barcd4.h"

using namespace datamodel::forms;

// Drives the barcode control through synthetic mouse events on a real, shown form and checks the
// geometry, the pointer shape and the painted pixels that result. Qt Test calls init and cleanup
// around each test function and each data row, so a case starts from a new control at (100, 100)
// sized 200 by 80, and the expected rectangles are worked out from that. Mouse points are in the
// control's own coordinates, while expected rectangles are in the form's.
class BarcodeWidgetTest : public QObject {
    Q_OBJECT
private:
    QWidget* form_ = nullptr;
    TPrintBarcode* bc_ = nullptr;

    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(bc_, Qt::LeftButton, Qt::NoModifier, from);
        // A move reports no changed button but lists those held down, so the left button goes in
        // the second button argument only. sendEvent delivers it at once, before the release
        // below.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), bc_->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(bc_, &move);
        QTest::mouseRelease(bc_, Qt::LeftButton, Qt::NoModifier, to);
    }
    Qt::CursorShape hover(QPoint at)
    {
        // No button is held here, which makes this a plain hover rather than a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), bc_->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(bc_, &move);
        return bc_->cursor().shape();
    }

private slots:
    void init()
    {
        form_ = new QWidget;
        form_->resize(600, 400);
        bc_ = new TPrintBarcode(form_);
        // Must be off for the mouse tests: with it on, the control takes its size from the
        // barcode, as the last test shows, and 200 by 80 would not hold.
        bc_->SetAutoSizing(false);
        bc_->setGeometry(100, 100, 200, 80);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_));
    }
    void cleanup()
    {
        // The form owns the control as its child, so this one delete frees both.
        delete form_;
        form_ = nullptr;
        bc_ = nullptr;
    }

    void dragInsideMoves()
    {
        drag(QPoint(100, 40), QPoint(130, 20));
        QCOMPARE(bc_->geometry(), QRect(130, 80, 200, 80));
    }
    void dragEdgesResizes_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("result");
        QTest::newRow("right edge") << QPoint(197, 40) << QPoint(247, 40) << QRect(100, 100, 250, 80);
        QTest::newRow("bottom edge") << QPoint(100, 77) << QPoint(100, 97) << QRect(100, 100, 200, 100);
        // The edge opposite the dragged one stays put: 20 pixels to the left moves x from 100 to
        // 80 and widens 200 to 220, leaving the right side at 300.
        QTest::newRow("left edge") << QPoint(1, 40) << QPoint(-19, 40) << QRect(80, 100, 220, 80);
        QTest::newRow("top edge") << QPoint(100, 1) << QPoint(100, 11) << QRect(100, 110, 200, 70);
        QTest::newRow("bottom-right corner") << QPoint(197, 77) << QPoint(167, 97) << QRect(100, 100, 170, 100);
        QTest::newRow("top-left corner") << QPoint(1, 1) << QPoint(11, -9) << QRect(110, 90, 190, 90);
    }
    void dragEdgesResizes()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, result);
        drag(from, to);
        QCOMPARE(bc_->geometry(), result);
    }
    void tooSmallIsRefused()
    {
        // A rectangle of 8 pixels or less in either direction is not taken.
        drag(QPoint(197, 40), QPoint(197 - 192, 40));
        QCOMPARE(bc_->geometry(), QRect(100, 100, 200, 80));
        // Starts from the full size again because the refused drag changed nothing; 80 - 72 leaves
        // exactly 8, still refused.
        drag(QPoint(100, 77), QPoint(100, 77 - 72));
        QCOMPARE(bc_->geometry(), QRect(100, 100, 200, 80));
        drag(QPoint(100, 77), QPoint(100, 77 - 71));  // 9 high is taken
        QCOMPARE(bc_->geometry(), QRect(100, 100, 200, 9));
    }
    void overlayOnlyWhileDragging()
    {
        const int children = form_->children().size();
        QTest::mousePress(bc_, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
        QCOMPARE(form_->children().size(), children + 1);
        QTest::mouseRelease(bc_, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
        // The extra child must be gone as soon as the release returns; one merely queued with
        // deleteLater would still be counted.
        QCOMPARE(form_->children().size(), children);
        QCOMPARE(bc_->geometry(), QRect(100, 100, 200, 80));
    }
    void pointerShapes_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("shape");
        QTest::newRow("inside") << QPoint(100, 40) << int(Qt::ArrowCursor);
        QTest::newRow("top") << QPoint(100, 1) << int(Qt::SizeVerCursor);
        // Row 75 is the fifth from the bottom of an 80-pixel control, so the resize band must
        // reach at least that far in.
        QTest::newRow("bottom") << QPoint(100, 75) << int(Qt::SizeVerCursor);
        QTest::newRow("left") << QPoint(2, 40) << int(Qt::SizeHorCursor);
        QTest::newRow("right") << QPoint(195, 40) << int(Qt::SizeHorCursor);
        QTest::newRow("top-left") << QPoint(0, 0) << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-right") << QPoint(199, 79) << int(Qt::SizeFDiagCursor);
        QTest::newRow("top-right") << QPoint(199, 0) << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom-left") << QPoint(0, 79) << int(Qt::SizeBDiagCursor);
    }
    void pointerShapes()
    {
        QFETCH(QPoint, at);
        QFETCH(int, shape);
        QCOMPARE(int(hover(at)), shape);
    }
    void shownOnAFormItDrawsItself()
    {
        bc_->SetBarCodeType(TBarCodeType::EAN13);
        bc_->SetAutoSizing(true);
        bc_->SetText(QStringLiteral("841234567890"));
        // One pixel per module: 95 modules of EAN-13 bars plus quiet zones of 11 on the left and 7
        // on the right make 113.
        QCOMPARE(bc_->size(), QSize(113, 66));
        const QImage img = form_->grab().toImage();
        // The start guard's first bar, 11 modules in and one module down.
        QCOMPARE(QColor(img.pixel(100 + 11, 100 + 10)), QColor(Qt::black));
        // Column 10 is the last of the left quiet zone, so together with the black pixel beside it
        // this pins the exact start of the bars.
        QCOMPARE(QColor(img.pixel(100 + 10, 100 + 10)), QColor(Qt::white));
    }
};

QTEST_MAIN(BarcodeWidgetTest)
#include "barcode_widget_test.moc"
