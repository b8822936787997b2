// The operator keys of a work year read from its control record: as many as asked for,
// each as stored, and nothing touched for a year with no record.
#include <array>
#include <string>

#include "shell/clavesacceso.h"
#include "tests/shell/shellfixture.h"

using shell::LeerClavesAcceso;

namespace {

class clavesAcceso : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        controlRecord("2025", {{"ACCESO01", "VIEJA"}, {"ACCESO03", "ANTES"}});
        controlRecord("2026", {{"ACCESO01", "UNO"},
                               {"ACCESO03", "OPE3"},
                               {"ACCESO10", "DIEZ"},
                               {"ACCESO11", " ONCE"},
                               {"ACCESO20", "VEINTE"}});
        dm->TB_CONTROL.Open();
    }
    void TearDown() override
    {
        dm->TB_CONTROL.Close();
        ShellTest::TearDown();
    }
};

// The right-hand padding of a stored key is the field's; the rest is the key as typed.
std::string sinRelleno(std::string clave)
{
    clave.erase(clave.find_last_not_of(' ') + 1);
    return clave;
}

}  // namespace

TEST_F(clavesAcceso, TwentyKeysOfTheWorkYearRowByRow)
{
    std::array<std::string, 20> claves;
    ASSERT_TRUE(LeerClavesAcceso(dm->TB_CONTROL, 2026, claves));
    const std::array<std::string, 20> esperadas = {"UNO",   "", "OPE3", "", "", "", "", "", "", "DIEZ",
                                                   " ONCE", "", "",     "", "", "", "", "", "", "VEINTE"};
    for (std::size_t i = 0; i < claves.size(); ++i) EXPECT_EQ(sinRelleno(claves[i]), esperadas[i]) << "operator " << i + 1;
}

TEST_F(clavesAcceso, TheFirstTenOnlyWhenTenAreAskedFor)
{
    std::array<std::string, 10> claves;
    ASSERT_TRUE(LeerClavesAcceso(dm->TB_CONTROL, 2026, claves));
    EXPECT_EQ(sinRelleno(claves[0]), "UNO");
    EXPECT_EQ(sinRelleno(claves[2]), "OPE3");
    EXPECT_EQ(sinRelleno(claves[9]), "DIEZ");
}

TEST_F(clavesAcceso, EachYearReadsItsOwnRecord)
{
    std::array<std::string, 20> claves;
    ASSERT_TRUE(LeerClavesAcceso(dm->TB_CONTROL, 2025, claves));
    EXPECT_EQ(sinRelleno(claves[0]), "VIEJA");
    EXPECT_EQ(sinRelleno(claves[2]), "ANTES");
    EXPECT_EQ(sinRelleno(claves[9]), "");
}

TEST_F(clavesAcceso, AYearWithNoRecordLeavesTheKeysAsTheyWere)
{
    std::array<std::string, 20> claves;
    claves.fill("PREVIA");
    EXPECT_FALSE(LeerClavesAcceso(dm->TB_CONTROL, 2027, claves));
    for (const std::string& clave : claves) EXPECT_EQ(clave, "PREVIA");
}
