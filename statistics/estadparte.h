#pragma once
// The monthly statistics of one party (a client or a supplier): the party shown in three
// read-only boxes (`codigo`, `nombre`, `cif`), moved with "Inicio", "Re.Pag.", "Av.Pag." and
// "Fin" or chosen with the search "F10" (which answers the party's record number); moving to
// another party clears the chart and the total until "F5" is pressed again.
#include <functional>

#include "statistics/estadmensual.h"

class QLineEdit;

namespace engine {
class TDvDbf;
}

namespace datamodel::forms {
class TFBusca1;
}

namespace statistics::forms {

// What sets one party form apart from the other.
struct ParteEstad {
    engine::TDvDbf& (*partes)();    // the parties shown
    engine::TDvDbf* (*auxiliar)();  // opened and closed with them, or none
    engine::TDvDbf& (*sumada)();    // the records summed, by party
    const char* tagSuma;
    const char* campoSuma;
    const char* importe;
    const char* caption;
    const char* prefijo;
    const char* errorApertura;  // the table of parties does not open
    const char* tabla;          // the search's file, "DATOS_C.DBF"
    const char* indice;
    const char* tituloBusca;
    const char* columnaNombre;  // "Cliente"
    const char* tagNombre;
    const char* tagCodigo;
    bool teclasNavegacion;  // PgUp, PgDn, Home and End move through the parties
};

class TEstadParte : public TEstadMensual {
    Q_OBJECT
public:
    TEstadParte(const ParteEstad& parte, QWidget* parent = nullptr);
    ~TEstadParte() override;

    QLineEdit* codigo;
    QLineEdit* nombre;
    QLineEdit* cif;
    QPushButton* Btn_Busca;  // "F10"
    QPushButton* btn_inicio;
    QPushButton* btn_anterior;
    QPushButton* btn_siguiente;
    QPushButton* btn_ultimo;
    datamodel::forms::TFBusca1* FBusca1;

    bool TablaAbierta() const { return abierta_; }

    void Btn_BuscaClick();
    void btn_inicioClick();
    void btn_anteriorClick();
    void btn_siguienteClick();
    void btn_ultimoClick();

protected:
    SumasMensuales Sumar() override;
    bool PuedeSumar() const override;
    // The code shown, as a whole number.
    std::int64_t Codigo() const;

    void onSearch() override;
    void onPrior() override;
    void onNext() override;
    void onFirst() override;
    void onLast() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    engine::TDvDbf& Partes() const { return parte_.partes(); }
    // Opens the parties; with a failure, its message and empty boxes.
    void FormCreate();
    void Mover(const std::function<void(engine::TDvDbf&)>& paso);
    void MostrarParte();
    ParteEstad parte_;
    bool abierta_ = false;
};

}  // namespace statistics::forms
