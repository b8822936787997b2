#pragma once
// The master forms over a scratch shop: the main window (its constructor runs no start-up)
// with the settings a test sets, the data module on the shop's "Datos" folder, the work
// year's control record, and every message box answered and kept (title and text) as it
// shows. Keys go to the widget that has the focus, as a person at the counter types them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/core/sysmsg.h"
#include "shell/entertab.h"
#include "shell/fmenu.h"
#include "shell/menusettings.h"
#include "tests/support/testsupport.h"

// QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace masterstest {

// Every message box that shows is kept and answered: with the next queued key, else Enter
// (OK, or Yes on a question). Esc answers No.
class Boxes : public QObject {
public:
    struct Seen {
        QString title, text;
    };
    std::vector<Seen> seen;
    std::deque<Qt::Key> answers;

    Boxes() { qApp->installEventFilter(this); }
    ~Boxes() override { qApp->removeEventFilter(this); }
    QStringList texts() const
    {
        QStringList all;
        for (const auto& s : seen) all << s.text;
        return all;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(o)) {
                seen.push_back({box->windowTitle(), box->text()});
                const Qt::Key key = answers.empty() ? Qt::Key_Return : answers.front();
                if (!answers.empty()) answers.pop_front();
                QPointer<QMessageBox> p(box);
                QTimer::singleShot(0, box, [p, key] {
                    if (p) QTest::keyClick(p, key);
                });
            }
        }
        return false;
    }
};

// A message as the box shows it ("\r" is a line break).
inline QString shown(const char* text) { return QString::fromUtf8(text).replace(QLatin1Char('\r'), QLatin1Char('\n')); }

// The live records of a .dbf as its bytes hold them: field -> text without blanks.
inline std::vector<std::map<std::string, std::string>> records(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::map<std::string, std::string>> all;
    if (b.size() < 32) return all;
    auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(b.at(at)) |
                                        (static_cast<unsigned char>(b.at(at + 1)) << 8));
    };
    const std::size_t count = u16(4) | (u16(6) << 16), headerLength = u16(8), recordLength = u16(10);
    std::vector<std::tuple<std::string, std::size_t, std::size_t>> fields;
    std::size_t offset = 1;
    for (std::size_t d = 32; d + 32 <= headerLength && b.at(d) != '\x0D'; d += 32) {
        const std::size_t length = static_cast<unsigned char>(b.at(d + 16));
        fields.emplace_back(b.substr(d, 11).c_str(), offset, length);
        offset += length;
    }
    for (std::size_t r = 0; r < count; ++r) {
        const std::size_t at = headerLength + r * recordLength;
        if (at + recordLength > b.size() || b.at(at) == '*') continue;
        std::map<std::string, std::string> values;
        for (const auto& [name, off, len] : fields) {
            std::string t = platform::oemToAnsi(b.substr(at + off, len));
            const auto first = t.find_first_not_of(' ');
            values[name] = first == std::string::npos ? "" : t.substr(first, t.find_last_not_of(' ') - first + 1);
        }
        all.push_back(values);
    }
    return all;
}

// The program's Enter-to-Tab rule (the main window installs it at start) while this lives:
// keys reach the forms as they do in the program.
class EnterComoTab {
public:
    EnterComoTab() { qApp->installEventFilter(&filtro_); }
    ~EnterComoTab() { qApp->removeEventFilter(&filtro_); }
    EnterComoTab(const EnterComoTab&) = delete;
    EnterComoTab& operator=(const EnterComoTab&) = delete;

private:
    shell::EnterATab filtro_;
};

class MastersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::EngineStartup();
        engine::EngineExceptionsOff();
        engine::SetFlushOnWriteState(true);
        platform::setSystemMessageHandler([this](const std::string& text, const std::string&, int) {
            engineNotices.push_back(text);
            return platform::mb::kIdOk;
        });
        platform::setExceptionReporter([this](const std::string& message) { errors.push_back(message); });
        QApplication::setApplicationName(QStringLiteral("VENDARO_LOCAL "));
        menu = std::make_unique<shell::TfMenu>();
        shell::fMenu = menu.get();
        menu->DirAplicacion = dir.path() + "/";
        menu->DirDatos = dir.path() + "/Datos";
        menu->AnoTrabajo = QDate::currentDate().year();
        menu->OpcionesGenerales.Asignar(shell::kOpcionesPorDefecto);
        std::filesystem::create_directories(menu->DirDatos + "/" + std::to_string(menu->AnoTrabajo));
        view = std::make_unique<shell::MenuSettingsView>(*menu);
        SetMenuSettings(view.get());
        dm = std::make_unique<datamodel::TDM_TABLAS>();
        datamodel::DM_TABLAS = dm.get();
        control({{"N_FAMILIAS", 4}, {"N_FPAGO", 2}, {"N_PROVEEDO", 10}, {"N_CLIENTES", 20}});
    }
    void TearDown() override
    {
        datamodel::DM_TABLAS = nullptr;
        dm.reset();
        SetMenuSettings(nullptr);
        view.reset();
        shell::fMenu = nullptr;
        menu.reset();
        engine::ShutdownAreas();
        engine::SetFlushOnWriteState(false);
        platform::setSystemMessageHandler(nullptr);
        platform::setExceptionReporter(nullptr);
        platform::resetTerminateRequest();
        engine::EngineStartup();
    }

    using Values = std::vector<std::pair<std::string, platform::Variant>>;
    // The work year's control record with these counters (the table is closed again).
    void control(const Values& counters)
    {
        engine::TDvDbf& c = dm->TB_CONTROL;
        c.Open();
        c.Append();
        c.FieldByName("REFERENCIA").SetAsString(std::to_string(menu->AnoTrabajo));
        for (const auto& [name, value] : counters) c.FieldByName(name).SetValue(value);
        c.Post();
        c.Close();
    }
    // Records added through a table of the module (opened and closed again).
    void add(engine::TDvDbf& t, const std::vector<Values>& rows)
    {
        const bool wasOpen = t.Active();
        if (!wasOpen) t.Open();
        for (const auto& row : rows) {
            t.Append();
            for (const auto& [name, value] : row) t.FieldByName(name).SetValue(value);
            t.Post();
        }
        if (!wasOpen) t.Close();
    }
    std::string file(const std::string& name) const { return menu->DirDatos + "/" + name; }
    std::vector<std::map<std::string, std::string>> table(const std::string& name) const { return records(file(name)); }
    std::string counter(const std::string& field) const
    {
        for (const auto& r : records(file("control.dbf")))
            if (r.at("REFERENCIA") == std::to_string(menu->AnoTrabajo)) return r.at(field);
        return "<none>";
    }

    // Shows a form and makes it the active window, so that keys and the focus behave.
    static void showActive(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The form active again after a message box or another window took the activation
    // (the widget that had the focus inside it gets it back).
    static void reactivate(QWidget& form)
    {
        if (QApplication::activeWindow() == form.window() || !form.isVisible()) return;
        QApplication::setActiveWindow(form.window());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.window()));
    }
    // A key typed where the focus is (the form when nothing inside has it).
    static void key(QWidget& form, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        reactivate(form);
        QWidget* w = QApplication::focusWidget();
        QTest::keyClick(w && form.isAncestorOf(w) ? w : &form, k, m);
    }
    static void type(QWidget& form, const QString& text)
    {
        reactivate(form);
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClicks(w, text);
    }
    // A box clicked into and its text typed over.
    static void typeIn(QWidget& form, QWidget* box, const QString& text)
    {
        reactivate(form);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    // A widget of the form found by its name, as the fit test finds it; the test stops when
    // the form has none.
    template <class T> static T* hijo(QWidget& form, const char* nombre)
    {
        T* w = form.findChild<T*>(QString::fromLatin1(nombre));
        if (!w) ADD_FAILURE() << "no widget " << nombre;
        return w;
    }
    // The widget inside the form that has (or gets back) the focus.
    static QString focusName(QWidget& form)
    {
        QWidget* w = form.focusWidget();
        return w ? w->objectName() : QString();
    }

    testsupport::ScratchDir dir;
    std::unique_ptr<shell::TfMenu> menu;
    std::unique_ptr<shell::MenuSettingsView> view;
    std::unique_ptr<datamodel::TDM_TABLAS> dm;
    std::vector<std::string> engineNotices, errors;
    Boxes boxes;
};

// The master files' tests: masters.files.*
class files : public MastersTest {};

// The texts of every preview that shows, kept (one text a page item, in order), and the
// preview closed.
class Previews : public QObject {
public:
    QStringList shown;
    Previews() { qApp->installEventFilter(this); }
    ~Previews() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* preview = qobject_cast<datamodel::forms::TQRStandardPreview*>(o)) {
                QString all;
                for (const auto& page : preview->pages().pages)
                    for (const auto& item : page.items) all += item.text + QLatin1Char('\n');
                shown << all;
                QPointer<datamodel::forms::TQRStandardPreview> p(preview);
                QTimer::singleShot(0, preview, [p] {
                    if (p) p->close();
                });
            }
        return false;
    }
};

// Runs `drive` on the modal form of class Form once it shows (a nested form opened by a
// key the test presses next).
template <class Form> void whenShown(const std::function<void(Form&)>& drive)
{
    QTimer::singleShot(0, [drive] {
        auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
        if (!form) {
            whenShown<Form>(drive);  // not shown yet
            return;
        }
        drive(*form);
    });
}

}  // namespace masterstest
