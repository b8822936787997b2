// The web and e-mail buttons: what is handed to which program, and what never is.
#include "masters/enlaces.h"
#include "datamodel/cdbedit.h"
#include "masters/ffproveedores.h"
#include "tests/masters/mastersfixture.h"

using masters::forms::TF_Proveedores;
using masterstest::files;

namespace {
struct Started {
    QString program;
    QStringList arguments;
};

// Every start asked for, kept instead of made.
class Launches {
public:
    std::vector<Started> started;
    Launches()
    {
        // The launcher keeps a pointer to this object, so the object has to stay where it is while
        // the launcher is set. The true it returns tells the caller that the program started.
        masters::SetLanzador([this](const QString& program, const QStringList& arguments) {
            started.push_back({program, arguments});
            return true;
        });
    }
    // An empty launcher replaces the one above, which would otherwise point to an object that no
    // longer exists.
    ~Launches() { masters::SetLanzador({}); }
};
}  // namespace

TEST_F(files, webAddressesOpenOnlyAsHttp)
{
    struct Case {
        const char* stored;
        const char* opened;  // empty: nothing starts
    } const cases[] = {
        {"www.tienda.example", "http://www.tienda.example"},
        {"  https://tienda.example/catalogo?x=1  ", "https://tienda.example/catalogo?x=1"},
        {"HTTP://TIENDA.EXAMPLE", "http://tienda.example"},
        {"/bin/sh", ""},
        {"file:///etc/passwd", ""},
        {"ftp://tienda.example", ""},
        {"javascript:alert(1)", ""},
        {"C:\\Windows\\notepad.exe", ""},
        {"www.tienda.example\nrm", ""},
        {"", ""},
    };
    Launches launches;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        launches.started.clear();
        masters::AbrirWeb(QString::fromUtf8(c.stored));
        if (*c.opened == '\0') {
            EXPECT_TRUE(launches.started.empty());
            continue;
        }
        ASSERT_EQ(launches.started.size(), 1u);
        EXPECT_EQ(launches.started[0].program, "xdg-open");
        EXPECT_EQ(launches.started[0].arguments, QStringList({QString::fromUtf8(c.opened)}));
    }
}

TEST_F(files, mailAddressesGoAsOneArgumentOrNotAtAll)
{
    struct Case {
        const char* stored;
        const char* handed;
    } const cases[] = {
        {"  pedidos@tienda.example ", "pedidos@tienda.example"},
        {"-x@tienda.example", ""},
        {"--utf8 a@b.example", ""},
        {"a@b.example\r\nBcc: c@d.example", ""},
        {"a@b.example\nx", ""},
        {"   ", ""},
    };
    Launches launches;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        launches.started.clear();
        // An address that begins with a dash is refused because xdg-email could read it as an
        // option. One with a line break inside is refused whole, not cut at the break, so no
        // second header line gets through.
        masters::EscribirCorreo(QString::fromUtf8(c.stored));
        if (*c.handed == '\0') {
            EXPECT_TRUE(launches.started.empty());
            continue;
        }
        ASSERT_EQ(launches.started.size(), 1u);
        EXPECT_EQ(launches.started[0].program, "xdg-email");
        EXPECT_EQ(launches.started[0].arguments, QStringList({QString::fromUtf8(c.handed)}));
    }
}

TEST_F(files, supplierWebButtonStartsNothingForAProgramPath)
{
    add(dm->TB_PROVEEDORES, {{{"NOMBRE", "SUR"}, {"WEB", "/bin/sh"}, {"EMAIL", "compras@sur.example"}}});
    Launches launches;
    TF_Proveedores form;
    showActive(form);
    QTest::mouseClick(form.BTN_WEB, Qt::LeftButton);
    EXPECT_TRUE(launches.started.empty());
    // The e-mail button of the same record does start its program, which shows that the form
    // stands on the supplier and that starts are being recorded. The empty list above is therefore
    // a refusal.
    QTest::mouseClick(form.BTN_EMAIL, Qt::LeftButton);
    ASSERT_EQ(launches.started.size(), 1u);
    EXPECT_EQ(launches.started[0].arguments, QStringList({"compras@sur.example"}));
}
