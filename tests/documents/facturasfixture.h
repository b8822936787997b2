/*
 * Puts records into the table files through short-lived components of its own, separate from the
 * data module's, and reads the year's files back as rows of text. Every writer ends in crudo,
 * which opens a component, hands it to a callback and closes it; ponerControl edits through it,
 * and filas appends through it for clients, notes, lines and invoices. Paths are built from the
 * menu's data folder and work year at each call, so changing those settings redirects later calls.
 * The writers don't check one another: a note, its lines and its invoice agree only if the test
 * passes matching numbers.
 */
#pragma once
// A shop with credit delivery notes, their lines and invoices, written straight into the
// table files (no record rule runs while the shop is made), over the masters' fixture: the
// main window's settings, the data module and every message box answered and kept.
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "datamodel/udatos.h"
#include "datamodel/udatos_schema.h"
#include "tests/masters/mastersfixture.h"

namespace facturastest {

using masterstest::shown;
using Values = std::vector<std::pair<std::string, platform::Variant>>;

class FacturasTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        // Must come first: the lines below write through menu, and ponerControl needs its data
        // folder and work year to find the table.
        MastersTest::SetUp();
        menu->FechaTrabajo = platform::encodeDate(menu->AnoTrabajo, 3, 7);
        menu->TiposIva = {210000, 100000, 40000, 0};
        menu->TiposReq = {52000, 14000, 5000, 0};
        menu->OpcionesGenerales.Asignar("NNNNNNNNNNNNPNNNNNNNNNNNNNNNNN");
        menu->ImprimirMembrete = "S";
        menu->ModoPrecios = "C";
        menu->TipoPapel = "A4";
        menu->VarianteTerminal = 0;
        menu->CarpetaPrograma = dir.path();
        ponerControl({{"N_FACT_CR", 40}, {"EMPRESA", "FERRETERIA LOPEZ"}, {"POBLACION", "ALCALA"}});
    }

    // The work year's control record given these values.
    void ponerControl(const Values& values)
    {
        // Edits whichever record comes first, without searching by year, so the work year's record
        // has to be the first one. Fields not named in values keep what they had.
        crudo("TB_CONTROL", [&](engine::TDvDbf& t) {
            t.First();
            t.Edit();
            for (const auto& [name, value] : values) t.FieldByName(name).SetValue(value);
            t.Post();
        });
    }

    // A component like the module's over the same file, with no record rule of its own.
    void crudo(const std::string& componente, const std::function<void(engine::TDvDbf&)>& paso)
    {
        // The result is dereferenced straight away, so componente must be a table name declared in
        // the schema.
        const datamodel::TableDecl& decl = *datamodel::FindTable(componente);
        engine::TDvDbf t;
        datamodel::ConfigureTable(t, decl);
        // Tables declared in the Data folder sit directly in DirDatos; the others go in a
        // subfolder named after the work year, such as DirDatos/2022.
        const std::string carpeta = decl.folder == datamodel::Folder::Data
                                        ? menu->DirDatos
                                        : menu->DirDatos + "/" + std::to_string(menu->AnoTrabajo);
        t.SetDbfFileName(carpeta + "/" + decl.file);
        // Set before Open, so the first row written to a table also makes its file.
        t.CreateIfNotFound = true;
        t.Open();
        // The table is open only while the callback runs, and t is a local, so the callback must
        // not keep the reference.
        paso(t);
        t.Close();
    }
    // Appends and posts one record per row within a single open and close; fields a row doesn't
    // name are left unset.
    void filas(const std::string& componente, const std::vector<Values>& rows)
    {
        crudo(componente, [&](engine::TDvDbf& t) {
            for (const auto& row : rows) {
                t.Append();
                for (const auto& [name, value] : row) t.FieldByName(name).SetValue(value);
                t.Post();
            }
        });
    }

    void cliente(int codigo, const std::string& nombre, const std::string& recargo = "N", const std::string& excento = "N")
    {
        filas("TB_CLIENTES", {{{"CODIGO", codigo},
                               {"NOMBRE", nombre},
                               {"NIF", "B0000000" + std::to_string(codigo)},
                               {"RECARGO", recargo},
                               {"EXCENTO", excento}}});
    }
    // A delivery note of a client, with its amounts in tax slot 1 (base 100 x n, tax 21 %).
    void nota(int numero, int cliente, const std::string& factura = "        ", double base = 100)
    {
        // FACTURADO follows from factura: blank or all spaces, as in the default, stores an empty
        // mark, and anything else stores "S". The default base of 100 gives tax 21 and total 121.
        // These amounts don't depend on the lines added with linea.
        filas("TB_CDTO_CAB", {{{"N_ALBARAN", numero},
                               {"C_ALBARAN", std::to_string(numero)},
                               {"CLIENTE", cliente},
                               {"C_CLIENTE", std::to_string(cliente)},
                               {"NOMBRE", "CLIENTE " + std::to_string(cliente)},
                               {"FECHA", platform::encodeDate(menu->AnoTrabajo, 3, 1)},
                               {"NETO1_EU", base},
                               {"IVA1_EU", base * 0.21},
                               {"TTBASE_EU", base},
                               {"TOTAL_EU", base * 1.21},
                               {"FACTURA", factura},
                               {"FACTURADO", std::string(factura.find_first_not_of(' ') == std::string::npos ? "" : "S")}}});
    }
    // A line of a note: quantity, reference, description, gross and net price, discount per unit.
    void linea(int nota, int n, const std::string& ref, const std::string& desc, double cantidad, double pvp, double pvpn,
               double dtoEu = 0, int tipo = 1)
    {
        // The discount is per unit and comes off before multiplying: 3 units at 12.10 gross and 10
        // net with 1 off give IMPORTE 33.30 and IMPORTEN 27.
        filas("TB_CDTO_DET", {{{"N_ALBARAN", std::to_string(nota)},
                               {"N_LINEA", n},
                               {"REFERENCIA", ref},
                               {"DESCRIPCIO", desc},
                               {"CANTIDAD", cantidad},
                               {"PVP", pvp},
                               {"PVPN", pvpn},
                               {"DTO_EU", dtoEu},
                               {"T_IVA", tipo},
                               {"IMPORTE", cantidad * (pvp - dtoEu)},
                               {"IMPORTEN", cantidad * (pvpn - dtoEu)}}});
    }
    // Works back from a total with tax included: 121 gives a base of 100 and a tax of 21, taken as
    // the remainder so the two add up to the total. Neither the notes nor the control record's
    // N_FACT_CR change.
    void factura(int numero, int cliente, double total)
    {
        filas("TB_FAC_CDTO", {{{"FACTURA", numero},
                               {"C_FACTURA", std::to_string(numero)},
                               {"CLIENTE", cliente},
                               {"C_CLIENTE", std::to_string(cliente)},
                               {"FECHA", platform::encodeDate(menu->AnoTrabajo, 3, 7)},
                               {"NETO1_EU", total / 1.21},
                               {"IVA1_EU", total - total / 1.21},
                               {"IMPORTE_EU", total / 1.21},
                               {"TOTAL_EU", total}}});
    }

    static void abrir(engine::TDvDbf& t)
    {
        t.SetHideDeletedRecs(true);
        t.Open();
    }
    std::vector<std::map<std::string, std::string>> notas() const { return tablaAno("datos_dc.dbf"); }
    std::vector<std::map<std::string, std::string>> facturas() const { return tablaAno("datos_fd.dbf"); }
    // Looks only in the work year's folder, so tables kept directly in DirDatos can't be read
    // through it.
    std::vector<std::map<std::string, std::string>> tablaAno(const std::string& name) const
    {
        return masterstest::records(menu->DirDatos + "/" + std::to_string(menu->AnoTrabajo) + "/" + name);
    }
};

}  // namespace facturastest
