// A client another desktop holds: this desktop can neither change nor delete it, and what
// it holds while changing one, the other desktop cannot take.
#include <QLabel>

#include "datamodel/cdbedit.h"
#include "masters/ffamilias.h"
#include "masters/ffclientes.h"
#include "masters/ffproveedores.h"
#include "tests/masters/mastersfixture.h"

using masters::forms::TF_Clientes;
using masterstest::files;
using masterstest::shown;

// A second process, the probe, plays the other desktop: it takes one text command at a time, and
// its answer is read before the form gets its next key, so who holds the record is settled at each
// step.
TEST_F(files, clientLockedByAnotherDesktopIsNeitherChangedNorDeleted)
{
    add(dm->TB_CLIENTES, {{{"CODIGO", 5}, {"NOMBRE", "LUIS"}, {"TARIFA", 1}}});
    // The bytes are taken before the lock, so comparing them after F4 and F3 shows that neither
    // refusal wrote to the file.
    const auto before = dir.read("Datos/datos_c.dbf");
    testsupport::ProgramSession other({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    // The lock names the client by its CODIGO, hence the 5 given to the record above.
    ASSERT_EQ(other.ask("lock TB_CLIENTES 5"), "locked");

    TF_Clientes form;
    showActive(form);
    const QString locked = shown("Registro Bloqueado :\rEste Registro esta siendo editado por otro usuario.");
    key(form, Qt::Key_F4);
    EXPECT_FALSE(form.Editando());
    EXPECT_EQ(boxes.texts(), QStringList({locked}));
    EXPECT_EQ(form.StatusDerecha->text(), " Fichero en Modo Consulta");

    boxes.seen.clear();
    key(form, Qt::Key_F3);  // Yes to the question, then refused
    EXPECT_EQ(boxes.texts(), QStringList({shown("Esta seguro de Borrar el Cliente : LUIS\rAviso de Borrado"), locked}));
    EXPECT_EQ(dir.read("Datos/datos_c.dbf"), before);
    // The refusal reaches the user through the form's own box; the engine raises no notice beside
    // it.
    EXPECT_TRUE(engineNotices.empty());

    // Let go, the record changes here; while it is being changed the other desktop is refused.
    ASSERT_EQ(other.ask("unlock"), "unlocked");
    boxes.seen.clear();
    key(form, Qt::Key_F4);
    ASSERT_TRUE(form.Editando());
    // The form holds the record from F4 on, before anything is typed or written.
    EXPECT_EQ(other.ask("lock TB_CLIENTES 5"), "refused");
    typeIn(form, form.NOMBRE, "LUISA");
    key(form, Qt::Key_F5);
    EXPECT_FALSE(form.Editando());
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(table("datos_c.dbf").at(0).at("NOMBRE"), "LUISA");
    EXPECT_EQ(other.ask("lock TB_CLIENTES 5"), "locked");  // released with the post
    EXPECT_EQ(other.ask("unlock"), "unlocked");

    // A cancelled change lets go too.
    key(form, Qt::Key_F4);
    EXPECT_EQ(other.ask("lock TB_CLIENTES 5"), "refused");
    // F6 drops the change without writing, and the probe's next lock shows the record was let go.
    key(form, Qt::Key_F6);
    EXPECT_EQ(other.ask("lock TB_CLIENTES 5"), "locked");
}

TEST_F(files, lockedMessageNamesTheLocalNetworkOnFamiliesAndNotOnSuppliers)
{
    add(dm->TB_FAMILIAS, {{{"CODIGO_F", 8}, {"FAMILIA", "BAZAR"}}});
    add(dm->TB_PROVEEDORES, {{{"CODIGO", 4}, {"NOMBRE", "NORTE"}}});
    testsupport::ProgramSession other({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    ASSERT_EQ(other.ask("lock TB_FAMILIAS 8"), "locked");
    {
        masters::forms::TF_Familias form;
        showActive(form);
        key(form, Qt::Key_F4);
        EXPECT_FALSE(form.Editando());
        key(form, Qt::Key_F3);
    }
    // The list spans both keys: F4 gives the refusal alone, F3 first its question and then, after
    // the Yes, the same refusal. The family must still be in the file.
    EXPECT_EQ(boxes.texts(),
              QStringList({shown("Registro Bloqueado [Red Local] :\rEste Registro esta siendo editado por otro usuario."),
                           shown("Esta seguro de Borrar la familia : BAZAR\rAviso de Borrado"),
                           shown("Registro Bloqueado [Red Local] :\rEste Registro esta siendo editado por otro usuario.")}));
    EXPECT_EQ(table("datos_f.dbf").size(), 1u);

    ASSERT_EQ(other.ask("lock TB_PROVEEDORES 4"), "locked");
    // The list is compared whole, so the families' three texts have to go before the supplier's
    // one.
    boxes.seen.clear();
    {
        masters::forms::TF_Proveedores form;
        showActive(form);
        key(form, Qt::Key_F4);
        EXPECT_FALSE(form.Editando());
    }
    EXPECT_EQ(boxes.texts(),
              QStringList({shown("Registro Bloqueado :\rEste Registro esta siendo editado por otro usuario.")}));
}
