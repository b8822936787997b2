// Ctrl+Del on a sale's line: the question, and the steps on the line being typed, by the box
// the key was pressed in, the screen's kind and the lines table's state.
#include <gtest/gtest.h>

#include "sales/borradolinea.h"

using platform::DataSetState;

TEST(linedelete, TheQuestionNamesTheArticle)
{
    const QString articulo = QStringLiteral("PAN DE MOLDE");
    EXPECT_EQ(sales::PreguntaBorradoLinea(true, QStringLiteral("Artículo"), articulo),
              QStringLiteral("Esta seguro de Borrar el Artículo : \rPAN DE MOLDE\rAviso de Borrado"));
    // Outside the reference box the word is always the same.
    EXPECT_EQ(sales::PreguntaBorradoLinea(false, QStringLiteral("Artículo"), articulo),
              QStringLiteral("Esta seguro de Borrar el Articulo : \rPAN DE MOLDE\rAviso de Borrado"));
    EXPECT_EQ(sales::PreguntaBorradoLinea(true, QStringLiteral("Articulo"), QString()),
              QStringLiteral("Esta seguro de Borrar el Articulo : \r\rAviso de Borrado"));
}

TEST(linedelete, StoredOrGivenUpBeforeTheDelete)
{
    struct Caso {
        bool desdeReferencia;
        bool guardaLinea;
        DataSetState estado;
        bool guardar, cancelar, borrar;
    } casos[] = {
        // The reference box: what is typed is stored, then the line deleted.
        {true, false, DataSetState::Insert, true, false, true},
        {true, false, DataSetState::Edit, true, false, true},
        {true, false, DataSetState::Browse, false, false, true},
        {true, true, DataSetState::Insert, true, false, true},
        // A kind that stores the line does so from any line box.
        {false, true, DataSetState::Insert, true, false, true},
        {false, true, DataSetState::Edit, true, false, true},
        {false, true, DataSetState::Browse, false, false, true},
        // Otherwise what is typed is given up: a new line is only dropped.
        {false, false, DataSetState::Insert, false, true, false},
        {false, false, DataSetState::Edit, false, true, true},
        {false, false, DataSetState::Browse, false, true, true},
    };
    for (const Caso& c : casos) {
        const sales::PasosBorrado p = sales::PasosBorradoLinea(c.desdeReferencia, c.guardaLinea, c.estado);
        const auto caso = testing::Message()
                          << c.desdeReferencia << c.guardaLinea << " state " << static_cast<int>(c.estado);
        EXPECT_EQ(p.guardar, c.guardar) << caso;
        EXPECT_EQ(p.cancelar, c.cancelar) << caso;
        EXPECT_EQ(p.borrar, c.borrar) << caso;
    }
}
