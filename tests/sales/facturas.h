#pragma once
// Invoicing on the test shop: the invoice and sale records as the year's files hold them,
// read through tables of their own; the clients' surcharge and payment settings; message
// boxes answered one after another; and a stand-in for the invoicing forms' opener.
#include <map>
#include <optional>

#include "documents/facturacion.h"
#include "tests/sales/tienda.h"

namespace salestest {

using Registro = std::map<std::string, std::string>;

// Every record of a table file, each field as text (numbers as the engine writes them).
inline std::vector<Registro> Registros(const std::string& fichero)
{
    std::vector<Registro> todos;
    if (!std::filesystem::exists(fichero)) return todos;
    engine::TDvDbf t;
    t.SetDbfFileName(fichero);
    t.CreateIfNotFound = false;
    t.SetHideDeletedRecs(true);
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) {
        Registro r;
        for (int i = 0; i < t.FieldCount(); ++i) {
            platform::Field& f = t.GetField(i);
            std::string v = f.AsString();
            while (!v.empty() && v.back() == ' ') v.pop_back();
            r[f.FieldName()] = v;
        }
        todos.push_back(r);
    }
    t.Close();
    return todos;
}

// The record whose `campo` reads `valor`.
inline std::optional<Registro> Buscar(const std::vector<Registro>& rs, const std::string& campo, const std::string& valor)
{
    for (const Registro& r : rs)
        if (r.at(campo) == valor) return r;
    return std::nullopt;
}

// Changes fields of records of a table file, straight in the file (no record rules); the
// record chosen by `campo` = `valor`.
inline void Cambiar(const std::string& fichero, const std::string& campo, const std::string& valor,
                    const std::map<std::string, platform::Variant>& cambios)
{
    engine::TDvDbf t;
    t.SetDbfFileName(fichero);
    t.CreateIfNotFound = false;
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) {
        std::string v = t.FieldByName(campo).AsString();
        while (!v.empty() && v.back() == ' ') v.pop_back();
        while (!v.empty() && v.front() == ' ') v.erase(v.begin());
        if (v != valor) continue;
        t.Edit();
        for (const auto& [c, nuevo] : cambios) t.FieldByName(c).SetValue(nuevo);
        t.Post();
    }
    t.Close();
}

inline std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Answers the message boxes as they show, one key each in turn (Return when the list is
// used up), and keeps their texts.
class Respuestas {
public:
    explicit Respuestas(std::vector<Qt::Key> teclas) : estado_(std::make_shared<Estado>())
    {
        estado_->teclas = std::move(teclas);
        Vigilar(estado_);
    }
    ~Respuestas() { estado_->activa = false; }
    const QStringList& Textos() const { return estado_->textos; }

private:
    struct Estado {
        std::vector<Qt::Key> teclas;
        QStringList textos;
        bool activa = true;
    };
    static void Vigilar(const std::shared_ptr<Estado>& e)
    {
        QTimer::singleShot(0, [e] {
            if (!e->activa) return;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) continue;
                e->textos << box->text();
                const std::size_t i = static_cast<std::size_t>(e->textos.size() - 1);
                QTest::keyClick(box, i < e->teclas.size() ? e->teclas[i] : Qt::Key_Return);
                break;
            }
            Vigilar(e);
        });
    }
    std::shared_ptr<Estado> estado_;
};

// Stands in for the invoicing forms: keeps each call and, as the forms do, closes the sale
// tables when it is done.
struct AbridorFicticio {
    struct Llamada {
        documents::ClaseFactura clase;
        std::string numero;
    };
    std::vector<Llamada> llamadas;
    explicit AbridorFicticio(datamodel::TDM_TABLAS& dm)
    {
        documents::RegistrarFacturaAImprimir([this, &dm](documents::ClaseFactura clase, const std::string& numero) {
            llamadas.push_back({clase, numero});
            engine::TDvDbf& cab = clase == documents::ClaseFactura::Albaranes ? dm.TB_CDTO_CAB : dm.TB_CTDO_CAB;
            engine::TDvDbf& det = clase == documents::ClaseFactura::Albaranes ? dm.TB_CDTO_DET : dm.TB_CTDO_DET;
            cab.Close();
            det.Close();
        });
    }
    ~AbridorFicticio() { documents::RegistrarFacturaAImprimir(nullptr); }
};

// Client settings: payment method and surcharge, written through the data module.
inline void Cliente(Tienda& t, int codigo, const std::string& recargo, int fpago)
{
    auto& c = t.dm().TB_CLIENTES;
    c.Open();
    for (c.First(); !c.Eof(); c.Next()) {
        if (c.FieldByName("CODIGO").AsInteger() != codigo) continue;
        c.Edit();
        c.FieldByName("RECARGO").SetAsString(recargo);
        c.FieldByName("F_PAGO").SetAsInteger(fpago);
        c.Post();
    }
    c.Close();
}

// The invoice tables made empty, as a new year has them.
inline void TablasFactura(Tienda& t)
{
    for (engine::TDvDbf* f : {&t.dm().TB_FAC_CDTO, &t.dm().TB_FAC_CTDO}) {
        f->Open();
        f->Close();
    }
}

// A number of a record as the engine's text gives it ("," or "." as decimal point).
inline double Num(const Registro& r, const std::string& campo)
{
    std::string v = r.at(campo);
    for (char& c : v)
        if (c == ',') c = '.';
    return v.empty() ? 0.0 : std::stod(v);
}

}  // namespace salestest
