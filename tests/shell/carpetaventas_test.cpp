// The folder of the work date's sales: the year's, or the work month's quarter inside it
// when the shop keeps its sales by quarters.
#include <string>

#include "shell/carpetasinicio.h"
#include "tests/shell/shellfixture.h"

using shell::CarpetaVentas;

using shelltest::settings;

// Checks the folder that CarpetaVentas builds from the shop's state: data folder, work year and,
// with the quarters option at 'S', a two-digit quarter. Both tests change the option, month or
// year in the fixture's state and ask again, so each answer must come from the current values.
TEST_F(settings, SalesFolderFollowsTheQuartersOption)
{
    const std::string ano = state.DirDatos + "/2026";
    struct Caso {
        char trimestres;
        int mes;
        std::string carpeta;
    };
    // The months sit on both sides of each quarter's edge, such as 3 in 01 and 4 in 02. With 'N',
    // months 1 and 12 give the same folder.
    const Caso casos[] = {
        {'N', 1, ano},         {'N', 12, ano},        {'S', 1, ano + "/01"}, {'S', 3, ano + "/01"},  {'S', 4, ano + "/02"},
        {'S', 6, ano + "/02"}, {'S', 7, ano + "/03"}, {'S', 9, ano + "/03"}, {'S', 10, ano + "/04"}, {'S', 12, ano + "/04"},
    };
    for (const Caso& c : casos) {
        state.OpcionesGenerales.Poner(shell::Opcion::Trimestres, c.trimestres);
        state.MesTrabajo = c.mes;
        EXPECT_EQ(CarpetaVentas(state), c.carpeta) << c.trimestres << " month " << c.mes;
    }
}

TEST_F(settings, SalesFolderOfAnotherYear)
{
    state.AnoTrabajo = 2025;
    state.MesTrabajo = 5;
    state.OpcionesGenerales.Poner(shell::Opcion::Trimestres, 'S');
    EXPECT_EQ(CarpetaVentas(state), state.DirDatos + "/2025/02");
    state.OpcionesGenerales.Poner(shell::Opcion::Trimestres, 'N');
    EXPECT_EQ(CarpetaVentas(state), state.DirDatos + "/2025");
}
