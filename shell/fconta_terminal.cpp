// The parameters form, terminal side: the option string, ports, printers, ticket texts and
// switches, printer codes, display texts and network folder, read from the main window's
// settings and "Vendaro.INI" when the form shows, and written back by Aceptar.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "datamodel/_func3.h"
#include "platform/core/files.h"
#include "platform/core/inifile.h"
#include "platform/qt/messagebox.h"
#include "shell/ajustesini.h"
#include "shell/ayudaenlinea.h"
#include "shell/fconta.h"
#include "shell/fprinters.h"
#include "shell/opciones.h"
#include "shell/preferencias.h"

namespace shell::forms {

namespace {

// Shown in Edit1 in place of an empty network folder; it is a display text, not a path.
constexpr const char* kSinRed = "FUNCIONAMIENTO SIN RED";
// The printer label while none has been picked; it goes together with the index "-1".
constexpr const char* kPredeterminada = "Predeterminada";
// Twenty-one positions: eighteen S/N switches, the character for tk_ln, then the switches of tk_r
// and TK_N, the same layout that interruptoresTicket builds.
constexpr const char* kInterruptoresPorDefecto = "SSSSSSSSSSSSSSSSSS5NS";

// Same order as kVisorPorDefecto and visor_, because the three are walked with one index.
const std::array<const char*, 6> kVisorClaves = {"Linea_1A", "Linea_1B", "Linea_2A", "Linea_2B", "Linea_3A", "Linea_3B"};
// This form's own texts for display keys the file does not have.
const std::array<const char*, 6> kVisorPorDefecto = {"www.vendaro.es", "PUNTOS DE VENTAS", "SOPORTE",
                                                     "900 000 000",    "ZDR - 2013",       "soporte@vendaro.es"};
// Same order as codigos_: entry i names the key that stores the chosen index of box i.
const std::array<const char*, 7> kCodigosClaves = {"P_Inicializa", "P_Negrita", "P_Projo", "P_qrojo",
                                                   "P_Fuente",     "P_Corte",   "P_Cajon"};
// The option positions of the yes/no boxes (position 3, the search order, is "R" or "A").
const int kPosicionesSiNo[] = {1, 2, 4, 6, 7, 8, 9, 10, 12, 14, 16};
// Positions shown as check boxes: 'S' is checked and anything else unchecked. They count from 1,
// so position 15 is opciones_[14].
const int kPosicionesCasilla[] = {15, 17, 18, 24, 28};
// The index in this array is also the button id in bs_impuesto, so reordering one without the
// other would store the wrong letter.
const char kImpuestos[] = {'P', 'I', 'C', 'N'};

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }
std::string sn(bool si) { return si ? "S" : "N"; }

// Selects the entry with exactly this text. For a text the list lacks findText gives -1, and the
// first entry is taken instead of clearing the selection.
void elegir(QComboBox* c, const std::string& texto)
{
    const int i = c->findText(q(texto));
    c->setCurrentIndex(i < 0 ? 0 : i);
}

}  // namespace

// Fills the controls in layers: the option string and state_ first, then defaults, then the
// settings file over those defaults. The ticket switches come last because leerFichero may replace
// configTicket_.
void TFConta::activarTerminal()
{
    // A shorter stored string is completed from the default one, so that the positions this
    // form does not show are written back as they should read.
    opciones_ = CompletarOpciones(prefs_.General.Texto());
    // Takes positions counted from 1. The highest one read below is 28, so the completed string
    // must have at least 28 characters.
    auto en = [this](int pos) { return opciones_[pos - 1]; };
    for (const auto& [pos, e] : siNo_) e->setText(en(pos) == ' ' ? QString() : QString(QLatin1Char(en(pos))));
    // The letter picks the button with its index, so 'C' checks button 2. A letter outside the
    // list checks nothing here.
    for (int i = 0; i < 4; ++i)
        if (en(13) == kImpuestos[i]) bs_impuesto->button(i)->setChecked(true);
    // The digit is the button id: '3' checks button 3, while a blank or any character outside '0'
    // to '4' checks button 0.
    const char moneda = en(26);
    if (QAbstractButton* b = bs_moneda->button(moneda >= '0' && moneda <= '4' ? moneda - '0' : 0)) b->setChecked(true);
    c_barcode->setCurrentIndex(en(27) == '1' ? 1 : en(27) == '2' ? 2 : 0);
    for (int pos : kPosicionesCasilla) casillasOpcion_[pos]->setChecked(en(pos) == 'S');
    lb_ayuda->setText(en(19) == 'S' ? QStringLiteral("Activada") : QStringLiteral("Desactivada"));
    lb_copia->setText(en(20) == 'S' ? QStringLiteral("Activada") : QStringLiteral("Desactivada"));
    // Index 21 with length 2 covers positions 22 and 23, the pair that opcionesDeControles writes.
    OPERADOR->setText(q(opciones_.substr(21, 2)));

    dias->setText(q(state_.DiasValidezVale));
    desglose1->setChecked(state_.MostrarDtos == "S");
    recargo_->setChecked(state_.AplicaRecargo == "S");
    Fcobrov->setText(q(state_.FormasCobroVenta));

    // These defaults stand when there is no settings file. They must also precede leerFichero,
    // which changes the printer labels only when it finds a match in the list.
    configTicket_ = kInterruptoresPorDefecto;
    for (QLabel* l : {pre_ticket, pre_facturas}) l->setText(QLatin1String(kPredeterminada));
    for (QLabel* l : {pre_ticket1, pre_facturas1}) l->setText(QStringLiteral("-1"));
    Edit1->setText(QLatin1String(kSinRed));
    if (platform::fileExists(carpeta_ + kFicheroAjustes)) leerFichero();

    // The string read from the file may be shorter than 18 characters; the size test leaves the
    // switches it does not reach unchecked.
    for (int i = 0; i < 18; ++i) TK_[i]->setChecked(i < static_cast<int>(configTicket_.size()) && configTicket_[i] == 'S');
    // Also counts from 1. A position past the end reads as a blank, which leaves tk_r and TK_N
    // unchecked and tk_ln empty.
    const auto interruptor = [this](int pos) {
        return pos <= static_cast<int>(configTicket_.size()) ? configTicket_[pos - 1] : ' ';
    };
    tk_r->setChecked(interruptor(20) == 'S');
    TK_N->setChecked(interruptor(21) == 'S');
    tk_ln->setText(interruptor(19) == ' ' ? QString() : QString(QLatin1Char(interruptor(19))));
}

// Loads the file's values into the controls, with a default for each key read here. The invoice
// design, two check boxes and the printers come from state_ instead. activarTerminal calls it only
// when the file exists and after setting its own defaults.
void TFConta::leerFichero()
{
    platform::IniFile ini(carpeta_ + kFicheroAjustes);
    configTicket_ = ini.ReadString("Ticket", "Config_Impresion", kInterruptoresPorDefecto);
    elegir(imp_port, ini.ReadString("Opciones", "Pto. Impresora Ticket", "Nada"));
    elegir(visor_port, ini.ReadString("Opciones", "Pto. Visor", "Nada"));
    elegir(pbascula_port, ini.ReadString("Opciones", "Pto. Bascula", "Nada"));
    leerDispositivos(ini);
    elegir(papel, ini.ReadString("Opciones", "Papel", "A4"));
    for (int i = 0; i < 4; ++i) cabecera_[i]->setText(q(ini.ReadString("Ticket", "Cabecera" + std::to_string(i + 1), "")));
    for (int i = 0; i < 5; ++i) final_[i]->setText(q(ini.ReadString("Ticket", "Final" + std::to_string(i + 1), "")));
    for (int i = 0; i < 6; ++i) vale_[i]->setText(q(ini.ReadString("Ticket", "vale" + std::to_string(i + 1), "")));
    // The section is spelt "Basucula" here and in escribirFichero; changing it on one side only
    // would lose the stored setting.
    Bascula->setText(q(ini.ReadString("Basucula", "Activada", "N")));
    // Text that is not a number gives 0, and the clamp keeps the index inside the list: with three
    // designs "7" selects index 2. The list needs at least one entry, since clamp requires its low
    // bound not to exceed the high one.
    DIS->setCurrentIndex(std::clamp(QString::fromStdString(state_.DisenoFactura).toInt(), 0, DIS->count() - 1));
    membrete->setChecked(state_.ImprimirMembrete == "S");
    TK_D->setChecked(state_.DesglosePrecioUnitario == "S");
    pantalla->setText(q(ini.ReadString("Pantalla", "800_600", "N")));

    // Finds the place of each stored printer name in the list. A name that is not there keeps the
    // default label and "-1"; if a name is repeated, the last index wins.
    for (std::size_t i = 0; i < state_.Impresoras.size(); ++i) {
        const QString indice = QString::number(i);
        if (state_.Impresoras[i] == state_.ImpresoraTicket) {
            pre_ticket->setText(q(state_.Impresoras[i]));
            pre_ticket1->setText(indice);
        }
        if (state_.Impresoras[i] == state_.ImpresoraFactura) {
            pre_facturas->setText(q(state_.Impresoras[i]));
            pre_facturas1->setText(indice);
        }
    }
    for (std::size_t i = 0; i < visor_.size(); ++i)
        visor_[i]->setText(q(ini.ReadString("Visor", kVisorClaves[i], kVisorPorDefecto[i])));
    dto->setText(q(ini.ReadString("Descuento", "P_Dto", "0")));
    // Each code is stored as an index of its box. Text that is not a number, a negative value or
    // one past the last entry selects index 0.
    for (std::size_t i = 0; i < codigos_.size(); ++i) {
        bool numero = false;
        const int n = q(ini.ReadString("ASCII", kCodigosClaves[i], "0")).trimmed().toInt(&numero);
        codigos_[i]->setCurrentIndex(numero && n >= 0 && n < codigos_[i]->count() ? n : 0);
    }
    state_.DirRed = ini.ReadString("Red", "Directorio Applicacion", "ERROR");
    // "ERROR" as the default tells a missing key from an empty one. A missing key is added to the
    // file empty, and the folder in state_ becomes empty too.
    if (state_.DirRed == "ERROR") {
        ini.WriteString("Red", "Directorio Applicacion", "");
        state_.DirRed.clear();
    }
    // A folder of spaces only is shown as no network as well.
    Edit1->setText(::AllTrim(state_.DirRed).empty() ? QLatin1String(kSinRed) : q(state_.DirRed));
}

// Fills in the default only when the box is empty. Other text stays as typed until
// opcionesDeControles reduces it to one of the two letters of its position.
void TFConta::salirSiNo(QLineEdit* e, const QString& porDefecto)
{
    if (e->text().isEmpty()) e->setText(porDefecto);
}

// An empty box reads as operator 0, which becomes operator 1 like a typed 0.
void TFConta::salirOperador()
{
    // toInt also gives 0 for text that is not a number, so such text becomes operator 1 too.
    const int n = OPERADOR->text().toInt();
    if (n == 0) {
        OPERADOR->setText(QStringLiteral("1"));
    } else if (n > 10) {
        // A typed 12 brings the message and leaves "0" in the box, which the next call turns into
        // "1".
        platform::qt::MD()->Inform(QStringLiteral("Valor Incorrecto :\rEl operador debe ser (1-10)."));
        OPERADOR->setText(QStringLiteral("0"));
    }
}

// Flips position 19 in the form's copy of the options, which reaches the preferences only through
// ajustesTerminal. The call to AyudaEnLinea, in contrast, is made at once.
void TFConta::cambiarAyuda()
{
    char& c = opciones_[18];
    c = c == 'S' ? 'N' : 'S';
    lb_ayuda->setText(c == 'S' ? QStringLiteral("Activada") : QStringLiteral("Desactivada"));
    AyudaEnLinea(c == 'S');
}

// Flips position 20, again only in the form's copy of the options.
void TFConta::cambiarCopia()
{
    char& c = opciones_[19];
    c = c == 'S' ? 'N' : 'S';
    lb_copia->setText(c == 'S' ? QStringLiteral("Activada") : QStringLiteral("Desactivada"));
}

// Written at once: leaving the form afterwards does not undo it.
void TFConta::recargoPulsado()
{
    // state_ and the file take the same value here, which is why escribirFichero and
    // ajustesTerminal do not deal with this switch.
    state_.AplicaRecargo = sn(recargo_->isChecked());
    platform::IniFile(carpeta_ + kFicheroAjustes).WriteString("Importacion", "Recargo", state_.AplicaRecargo);
}

// Mode 0 works on the ticket printer's labels and any other mode on the invoice printer's. The
// dialog receives the current index, and an empty name on return leaves both labels as they were.
void TFConta::elegirImpresora(int modo)
{
    QLabel* nombre = modo == 0 ? pre_ticket : pre_facturas;
    QLabel* indice = modo == 0 ? pre_ticket1 : pre_facturas1;
    TF_Printers dialogo(state_.Impresoras, modo, indice->text().toInt(), this);
    dialogo.exec();
    if (dialogo.Nombre().empty()) return;
    nombre->setText(q(dialogo.Nombre()));
    indice->setText(QString::number(dialogo.Indice()));
}

void TFConta::quitarImpresora(int modo)
{
    (modo == 0 ? pre_ticket : pre_facturas)->setText(QLatin1String(kPredeterminada));
    (modo == 0 ? pre_ticket1 : pre_facturas1)->setText(QStringLiteral("-1"));
}

void TFConta::buscarCarpeta()
{
    // A cancelled dialog returns an empty path and the box keeps its text. The final slash is
    // needed because ajustesTerminal appends "Datos" directly to the folder: "/red/tienda/" gives
    // "/red/tienda/Datos".
    const QString carpeta = QFileDialog::getExistingDirectory(this, QStringLiteral("Localización de la Carpeta Remota"));
    if (!carpeta.isEmpty()) Edit1->setText(carpeta + QLatin1Char('/'));
}

// The reverse of the first part of activarTerminal: puts the controls back into opciones_, in
// place. Positions without a control here keep their character. It has to run before
// escribirFichero and ajustesTerminal, which both take opciones_ as it stands.
void TFConta::opcionesDeControles()
{
    auto poner = [this](int pos, char c) { opciones_[pos - 1] = c; };
    // Only an exact "S" counts as yes; an empty box or a lower-case "s" is stored as 'N'.
    for (int pos : kPosicionesSiNo) poner(pos, siNo_[pos]->text() == QLatin1String("S") ? 'S' : 'N');
    poner(3, siNo_[3]->text() == QLatin1String("R") ? 'R' : 'A');
    // With no button checked the id is -1 and position 13 keeps its earlier letter.
    if (const int i = bs_impuesto->checkedId(); i >= 0 && i < 4) poner(13, kImpuestos[i]);
    for (int pos : kPosicionesCasilla) poner(pos, casillasOpcion_[pos]->isChecked() ? 'S' : 'N');
    const int separador = c_barcode->currentIndex();
    // Index 0 is stored as '-', which activarTerminal reads back as index 0 like any character
    // other than '1' or '2'.
    poner(27, separador == 1 ? '1' : separador == 2 ? '2' : '-');
    poner(26, bs_moneda->checkedId() < 0 ? '0' : static_cast<char>('0' + bs_moneda->checkedId()));
    // Operator: two characters as typed, one with a leading "0"; an empty box is operator 1.
    const std::string operador = s(OPERADOR->text().trimmed());
    // "7" gives "07", "10" stays "10", an empty box gives "01" and of three characters the first
    // two are kept.
    const std::string dos = operador.size() >= 2 ? operador.substr(0, 2) : operador.size() == 1 ? "0" + operador : "01";
    poner(22, dos[0]);
    poner(23, dos[1]);
}

// Builds the 21 characters that activarTerminal takes apart. With the 18 boxes checked, "5" in
// tk_ln, tk_r unchecked and TK_N checked, the result equals kInterruptoresPorDefecto.
std::string TFConta::interruptoresTicket() const
{
    std::string t(21, ' ');
    for (int i = 0; i < 18; ++i) t[i] = TK_[i]->isChecked() ? 'S' : 'N';
    const QString ln = tk_ln->text();
    // Anything but a single digit leaves the blank at position 19, which is shown as an empty box
    // the next time.
    if (ln.size() == 1 && ln[0].isDigit()) t[18] = static_cast<char>(ln[0].toLatin1());
    t[19] = tk_r->isChecked() ? 'S' : 'N';
    t[20] = TK_N->isChecked() ? 'S' : 'N';
    return t;
}

// Writes the controls to the settings file, under the same keys that leerFichero uses for the
// values it reads. Without an existing file nothing is written and none is created.
void TFConta::escribirFichero(const std::string& interruptores, const std::string& red)
{
    if (!platform::fileExists(carpeta_ + kFicheroAjustes)) return;
    platform::IniFile ini(carpeta_ + kFicheroAjustes);
    ini.WriteString("Red", "Directorio Applicacion", red);
    ini.WriteString("Opciones", "Pto. Impresora Ticket", s(imp_port->currentText()));
    ini.WriteString("Opciones", "Pto. Visor", s(visor_port->currentText()));
    ini.WriteString("Opciones", "Pto. Bascula", s(pbascula_port->currentText()));
    escribirDispositivos(ini);
    ini.WriteString("Opciones", "Papel", s(papel->currentText()));
    ini.WriteString("Ticket", "Config_Impresion", interruptores);
    for (int i = 0; i < 4; ++i) ini.WriteString("Ticket", "Cabecera" + std::to_string(i + 1), s(cabecera_[i]->text()));
    for (int i = 0; i < 5; ++i) ini.WriteString("Ticket", "Final" + std::to_string(i + 1), s(final_[i]->text()));
    for (int i = 0; i < 6; ++i) ini.WriteString("Ticket", "vale" + std::to_string(i + 1), s(vale_[i]->text()));
    ini.WriteString("Basucula", "Activada", s(Bascula->text()));
    ini.WriteString("Opciones", "Fiscal", sn(membrete->isChecked()));
    ini.WriteString("Opciones", "Cobros", s(Fcobrov->text()));
    ini.WriteString("Impresora", "Ticket", s(pre_ticket->text()));
    ini.WriteString("Impresora", "Factura", s(pre_facturas->text()));
    ini.WriteString("Impresora", "Diseno", std::to_string(DIS->currentIndex()));
    ini.WriteString("TPV", "General", opciones_);
    for (std::size_t i = 0; i < codigos_.size(); ++i)
        ini.WriteString("ASCII", kCodigosClaves[i], std::to_string(codigos_[i]->currentIndex()));
    ini.WriteString("Pantalla", "800_600", s(pantalla->text()));
    for (std::size_t i = 0; i < visor_.size(); ++i) ini.WriteString("Visor", kVisorClaves[i], s(visor_[i]->text()));
    ini.WriteString("Ticket", "desglose", sn(TK_D->isChecked()));
    ini.WriteString("Ticket", "desglose1", sn(desglose1->isChecked()));
    ini.WriteString("Descuento", "P_Dto", s(dto->text()));
    ini.WriteString("Descuento", "D_Dto", s(dias->text()));
}

// Copies the same controls into the preferences and state_, so the running program has the new
// values without reading the file again. It does not depend on the file being there.
void TFConta::ajustesTerminal(const std::string& interruptores, const std::string& red)
{
    prefs_.General.Asignar(opciones_);
    state_.DirRed = red;
    // With no network folder the program works from its own folder. DirDatos is built from the
    // result, so this assignment must come first.
    state_.DirAplicacion = red.empty() ? carpeta_ : red;
    state_.DirDatos = state_.DirAplicacion + "Datos";
    state_.ConfigImpresion = interruptores;
    state_.DisenoFactura = std::to_string(DIS->currentIndex());
    state_.BasculaActivada = s(Bascula->text());
    state_.DtoMaximoOperador = s(dto->text());
    state_.DiasValidezVale = s(dias->text());
    state_.PtoTicket = s(imp_port->currentText());
    state_.PtoVisor = s(visor_port->currentText());
    state_.PtoBascula = s(pbascula_port->currentText());
    state_.DispositivosPuerto = dispositivosApartados();  // the next open of a port takes it
    state_.Pantalla800x600 = s(pantalla->text());
    state_.TipoPapel = s(papel->currentText());
    for (int i = 0; i < 4; ++i) state_.CabecerasTicket[i] = s(cabecera_[i]->text());
    for (int i = 0; i < 5; ++i) state_.FinalesTicket[i] = s(final_[i]->text());
    for (int i = 0; i < 6; ++i) state_.TextosVale[i] = s(vale_[i]->text());
    for (std::size_t i = 0; i < visor_.size(); ++i) state_.LineasVisor[i] = s(visor_[i]->text());
    state_.DesglosePrecioUnitario = sn(TK_D->isChecked());
    state_.ImprimirMembrete = sn(membrete->isChecked());
    state_.MostrarDtos = sn(desglose1->isChecked());
    state_.IdxImpresoraTicket = s(pre_ticket1->text());
    state_.IdxImpresoraFactura = s(pre_facturas1->text());
    state_.ImpresoraTicket = s(pre_ticket->text());
    state_.ImpresoraFactura = s(pre_facturas->text());
    for (std::size_t i = 0; i < codigos_.size(); ++i)
        state_.CodigosImpresora[i] = std::to_string(codigos_[i]->currentIndex());
}

}  // namespace shell::forms
