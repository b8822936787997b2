/*
 * Joins one header record and its lines into a document that can be browsed, typed, deleted,
 * searched and printed. The description is completed with the notes' and code boxes' keys, then
 * decides which header strip, totals and searches are built. doc_ does the table work on cab_ and
 * det_, while the code here moves the modes, the status words and the focus around it. A move of
 * the header refilters the lines through its scroll link, and each change its data source reports
 * redraws through mostrarCabecera. ocupado_ is raised around steps that open windows or move the
 * focus themselves.
 */
#include "documents/editordocumento.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "datamodel/_func3.h"
#include "datamodel/cajadato.h"
#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/fo_impre.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "documents/etiquetasimpuesto.h"
#include "documents/tablasformulario.h"
#include "engine/udvfds.h"
#include "masters/anidado.h"
#include "masters/botones.h"
#include "masters/ffarticulos.h"
#include "masters/filtros.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/core/values.h"
#include "platform/qt/calculadora.h"
#include "platform/qt/dbmemo.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/reportdataset.h"

namespace documents::forms {

using docmodel::Borrado;
using masters::Menu;
using platform::qt::MD;
using TCDBEdit = datamodel::forms::TCDBEdit;

namespace {

// The notes' own keys, as the panel's help line says: Ctrl+Tab a tab, Ctrl+Enter a new line.
DescripcionEditor conTeclasDeNotas(DescripcionEditor d)
{
    // The description comes by value, so the rows are added to a copy and an editor without notes
    // gets it back unchanged.
    if (!d.notas) return d;
    // Qt tells the main Enter (Key_Return) from the keypad's (Key_Enter), so the new line needs a
    // row for each.
    for (const auto& [tecla, texto] : {std::pair{Qt::Key_Tab, "\t"}, {Qt::Key_Return, "\n"}, {Qt::Key_Enter, "\n"}})
        d.teclas.push_back({"NOTAS", tecla, Qt::ControlModifier, [t = texto](QObject* notas) {
                                // The unchecked cast relies on the box named NOTAS being the memo
                                // that crearNotas makes. The captured pointer is to a string
                                // literal, so it outlives the loop.
                                static_cast<QPlainTextEdit*>(notas)->insertPlainText(QString::fromLatin1(t));
                                return true;
                            }});
    return d;
}

}  // namespace

// Runs while the arguments of the base's constructor are being worked out, so `f` is not built
// yet: it may be stored in the rows' acts but not used here.
DescripcionEditor EditorDocumento::conTeclasDeCodigos(DescripcionEditor d, EditorDocumento* f)
{
    for (const CodigoCabecera& c : d.codigos) {
        // The act holds its own copy of the code box, so it does not depend on where the
        // description's vector ends up.
        d.teclas.push_back(TeclaActo(c.caja, Qt::Key_F10, [f, c] { f->buscarCodigo(c); }));
        if (c.anidar)
            d.teclas.push_back(TeclaActo(c.caja, Qt::Key_Insert, [f, caja = c.caja, anidar = c.anidar] {
                f->anidarCodigo(caja, [f, &anidar] { return anidar(f); });
            }));
    }
    return d;
}

// The base takes the description first, and cab_ is then bound from the copy the base holds, since
// the parameter has been moved from. `cabecera` must not be null here: it is dereferenced at once.
EditorDocumento::EditorDocumento(DescripcionEditor descripcion, QWidget* parent)
    : EditorLineas(conTeclasDeCodigos(conTeclasDeNotas(std::move(descripcion)), this), parent),
      cab_(*this->descripcion().cabecera)
{
    const DescripcionEditor& d = this->descripcion();
    docmodel::Ganchos g = ganchosDeLineas();
    // An editor without its own filter gets the lines whose `claveLineas` matches the header's
    // `clave`. `d` is captured by reference, which holds because the description lives in the base
    // as long as the form does.
    if (!g.filtrarLineas) g.filtrarLineas = [this, &d] { FiltrarLineas(cab_, d.clave, det_, d.claveLineas); };
    // FiltroDetalles needs the hook too, so it is copied before `g` is moved into doc_.
    filtrar_ = g.filtrarLineas;
    doc_ = std::make_unique<docmodel::DocumentoEnCurso>(cab_, det_, std::move(g));
    // From here the base's line acts and the document work on the same lines object, which doc_
    // owns.
    usarLineas(doc_->lineasEnCurso());
}

EditorDocumento::~EditorDocumento() { soltarDocumento(); }

void EditorDocumento::soltarDocumento()
{
    // Freed in the middle of a document (an error on the way out): the pending line is given
    // up and the header kept as it stands. Once closed the form has let its tables go, and the
    // data module may have gone before it.
    const bool abandonar = descripcion().abandonarAlLiberar;
    // The boxes are let go before anything is cancelled, so that the changes below do not call
    // back into a form being destroyed.
    if (abandonar) desconectarCajas();
    if (!cerrada()) {
        // The header's move no longer filters the lines: the filter may be a hook of the
        // derived form, which is gone by now.
        platform::guarded([&] { cab_.SetScrollLink({}); });
        // The line is dealt with before its header, each in its own guard, so that a failure in
        // one does not stop the other. Without `abandonarAlLiberar` the line is still cancelled
        // but the header is posted.
        if (det_.Active() && LineaEditando()) platform::guarded([&] { det_.Cancel(); });
        if (cab_.Active() && CabeceraEditando()) platform::guarded([&] { abandonar ? cab_.Cancel() : cab_.Post(); });
    }
    sourceCab_.Release();
    fuenteLineas().Release();
    cerrarTablas();
}

void EditorDocumento::empezar()
{
    // The link is set before the move to the last record, so that this move and the later ones
    // bring the lines along with the header.
    estado(QStringLiteral(" Consultando un registro"));
    platform::guarded([&] {
        cab_.SetScrollLink([this] { FiltroDetalles(); });
        cab_.Last();
    });
    // Called outside the guard, so the lines are filtered even when setting the link or moving has
    // failed.
    FiltroDetalles();
    mostrarCabecera();
}

// --- Building -----------------------------------------------------------------------------

QWidget* EditorDocumento::crearCabecera()
{
    // Three layouts share this loop. By default `r` is a grid row, with the caption in column 0
    // and the pieces side by side in column 1. With cabeceraEnColumnas `r` is a column, the
    // caption in row 0 and the piece below it. With cabeceraEnRejilla each piece names its own
    // cell and `r` places nothing.
    cabecera_ = new QFrame(this);
    cabecera_->setObjectName(QString::fromLatin1(descripcion().paneles[0]));
    auto* rejilla = new QGridLayout(cabecera_);
    if (descripcion().margenesEstrechos) rejilla->setContentsMargins(2, 2, 2, 2);
    const bool enRejilla = descripcion().cabeceraEnRejilla;
    int r = 0;
    for (const FilaCabecera& f : descripcion().cabeceraFilas) {
        const bool columnas = descripcion().cabeceraEnColumnas;
        // For the third entry, r = 2: the caption goes to row 2, column 0, or, in columns, to row
        // 0, column 2.
        if (!enRejilla) rejilla->addWidget(new QLabel(f.etiqueta, cabecera_), columnas ? 0 : r, columnas ? r : 0);
        auto* h = new QHBoxLayout;
        QWidget* anterior = nullptr;  // the box a small button stands beside
        for (const PiezaCabecera& p : f.piezas) {
            QWidget* w = nullptr;
            switch (p.tipo) {
            case PiezaCabecera::Tipo::Caja: {
                TCDBEdit* c = datamodel::forms::CajaDato(cabecera_, &sourceCab_, p.nombre, p.campo);
                if (p.soloLectura) datamodel::forms::SoloLectura(c);
                // The digit filters go on before the form watches the box. Qt runs the filter
                // installed last first, so the form sees each key ahead of them.
                if (p.digitos > 0) {
                    cifrasCabecera(c, p.digitos);
                    vigilar(c);
                }
                if (!p.texto.isEmpty()) c->setToolTip(p.texto);
                registrarCaja(c);
                w = c;
                break;
            }
            case PiezaCabecera::Tipo::Etiqueta:
                w = new QLabel(p.texto, cabecera_);
                if (p.nombre) w->setObjectName(QString::fromLatin1(p.nombre));
                break;
            case PiezaCabecera::Tipo::Boton: {
                QPushButton* b = masters::forms::BotonTecla(cabecera_, p.nombre, p.texto, true);
                if (p.acto) connect(b, &QPushButton::clicked, this, p.acto);
                registrarBoton(p.nombre, b);
                // In a grid each piece keeps its own size.
                if (anterior && !enRejilla) masters::forms::BotonJuntoACaja(b, anterior);
                w = b;
                break;
            }
            case PiezaCabecera::Tipo::Widget:
                w = p.widget;
                // The widget becomes a child of the strip, which from then on frees it.
                w->setParent(cabecera_);
                break;
            }
            // A width of 80 fixes the piece at 80 pixels, -80 lets it grow from a minimum of 80,
            // and 0 leaves it as designed.
            if (p.ancho > 0) w->setFixedWidth(p.ancho);
            else if (p.ancho < 0) w->setMinimumWidth(-p.ancho);
            if (!p.ayuda.isEmpty()) w->setToolTip(p.ayuda);
            if (enRejilla) rejilla->addWidget(w, p.fila, p.columna, 1, p.columnas);
            else if (columnas) rejilla->addWidget(w, 1, r);
            else h->addWidget(w);
            // Only a box is remembered, so two buttons in a row after it are both sized to that
            // same box.
            if (p.tipo == PiezaCabecera::Tipo::Caja) anterior = w;
        }
        if (enRejilla || columnas) {
            // The pieces went straight into the grid, so this layout was never given a parent and
            // has to be freed by hand.
            delete h;
            if (columnas && f.estirada) rejilla->setColumnStretch(r, 1);
        } else {
            h->addStretch(1);
            rejilla->addLayout(h, r, 1);
        }
        ++r;
    }
    return cabecera_;
}

QWidget* EditorDocumento::crearTotales()
{
    // totales_ stays unset in this case, which is why both mode switches test it before use.
    if (descripcion().sinTotales) return nullptr;
    totales_ = new QWidget(this);
    totales_->setObjectName(QStringLiteral("Panel2"));
    rejillaTotales_ = new QGridLayout(totales_);
    if (descripcion().margenesEstrechos) rejillaTotales_->setContentsMargins(2, 2, 2, 2);
    // The boxes of the totals carry the name of the field they show, so one name serves as both;
    // they are read-only, as the header's record gives the figures.
    const auto caja = [this](const char* nombre) {
        TCDBEdit* c = datamodel::forms::SoloLectura(datamodel::forms::CajaDato(totales_, &sourceCab_, nombre, nombre));
        registrarCaja(c);
        return c;
    };
    std::array<QLabel*, 4> netos{}, ivas{};
    // Each tax rate is a column of four rows: base label, base, tax label, tax. The names count
    // from 1, so n = 0 fills column 0 with lb_neto1, NETO1_EU, lb_iva1 and IVA1_EU.
    for (std::size_t n = 0; n < 4; ++n) {
        const int c = static_cast<int>(n);
        netos[n] = new QLabel(totales_);
        netos[n]->setObjectName(QStringLiteral("lb_neto%1").arg(n + 1));
        ivas[n] = new QLabel(totales_);
        ivas[n]->setObjectName(QStringLiteral("lb_iva%1").arg(n + 1));
        rejillaTotales_->addWidget(netos[n], 0, c);
        rejillaTotales_->addWidget(caja(QStringLiteral("NETO%1_EU").arg(n + 1).toLatin1().constData()), 1, c);
        rejillaTotales_->addWidget(ivas[n], 2, c);
        rejillaTotales_->addWidget(caja(QStringLiteral("IVA%1_EU").arg(n + 1).toLatin1().constData()), 3, c);
    }
    // The words for a rate whose tax has no name of its own: for n = 0 either "Iva 1" or "Iva "
    // followed by the rate and a percent sign.
    rotularImpuestos(netos, ivas, [this](std::size_t n) {
        return descripcion().ivaNumerado ? QStringLiteral("Iva %1").arg(n + 1)
                                         : QStringLiteral("Iva ") + TextoTasa(Menu().TiposIva[n]) + QStringLiteral("%");
    });
    rejillaTotales_->addWidget(new QLabel(descripcion().etiquetaBase, totales_), 0, 5);
    rejillaTotales_->addWidget(caja("TTBASE_EU"), 1, 5);
    TCDBEdit* total = caja("TOTAL_EU");
    QFont grande = total->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    total->setFont(grande);
    // The total spans rows 2 and 3, level with the tax label and tax box, so its larger type has
    // the height of two rows.
    rejillaTotales_->addWidget(total, 2, 5, 2, 1);
    return totales_;
}

void EditorDocumento::rotularImpuestos(const std::array<QLabel*, 4>& netos, const std::array<QLabel*, 4>& ivas,
                                       const std::function<QString(std::size_t)>& sinNombre) const
{
    // The regime is one setting for the four labels; only the rate changes from one to the next.
    const char regimen = Menu().OpcionesGenerales.En(shell::Opcion::Impuesto);
    for (std::size_t n = 0; n < 4; ++n) {
        const std::int64_t tasa = Menu().TiposIva[n];
        netos[n]->setText(EtiquetaBase(tasa));
        const QString impuesto = EtiquetaImpuesto(regimen, tasa);
        // With no tax name and no `sinNombre`, the label keeps the text it already had.
        if (!impuesto.isEmpty()) ivas[n]->setText(impuesto);
        else if (sinNombre) ivas[n]->setText(sinNombre(n));
    }
}

void EditorDocumento::mostrarCabecera()
{
    // Runs at each data change of the header, so whatever is called from here must bear being
    // repeated.
    mostrarPosicion();
    // The labels are found once the form that makes them has made them.
    const std::array<const char*, 2>& completo = descripcion().completo;
    // The search is repeated at each showing until the second label is found, because the first
    // calls can come before the labels exist.
    if (completo[0] && !completo_[1])
        for (std::size_t k = 0; k < 2; ++k) completo_[k] = findChild<QWidget*>(QString::fromLatin1(completo[k]));
    if (completo_[0] && completo_[1]) mostrarCompleto(completo_[0], completo_[1]);
    cabeceraMostrada();
}

void EditorDocumento::conectarCabecera()
{
    // Typing in a box must not put the header in edit by itself: only adding, modifying, the notes
    // and the complete mark do so, each after its own checks.
    sourceCab_.SetAutoEdit(false);
    sourceCab_.SetDataSet(&cab_);
    // Set after the table is attached, so attaching it does not yet redraw the header.
    sourceCab_.OnDataChange = [this](platform::DataSource&, platform::Field*) { mostrarCabecera(); };
    if (descripcion().salirAlPerderFoco)
        connect(caja(descripcion().ultimaCaja), &TCDBEdit::exit, this, [this] {
            // This may fire after the header was already finished with Enter; cabeceraLista then
            // returns at once, as the header is no longer in edit.
            if (enFormulario()) cabeceraLista();
        });
    if (descripcion().notas) crearNotas();
    // The click keeps a reference into the description's own vector, so that vector must not
    // change once the form is connected.
    for (const CodigoCabecera& c : descripcion().codigos)
        if (c.boton) connect(boton(c.boton), &QPushButton::clicked, this, [this, &c] { buscarCodigo(c); });
}

// --- What an editor reaches -----------------------------------------------------------------

void EditorDocumento::FiltroDetalles()
{
    // The filter reads the header to choose the lines, so both tables must be open. This makes the
    // call harmless while the form is opening or closing.
    if (!det_.Active() || !cab_.Active()) return;
    platform::guarded([&] { filtrar_(); });
}

void EditorDocumento::tomarTecleado()
{
    // Takes into the record what is typed in a header box but not yet stored, before the base does
    // the same for the line.
    if (cab_.Active() && platform::isEditState(cab_.State())) platform::guarded([&] { cab_.UpdateRecord(); });
    EditorLineas::tomarTecleado();
}

bool EditorDocumento::sinDocumento(const QString& mensaje) const
{
    // Answers true when there is nothing to work on, and has then already told the user: the
    // caller only has to return.
    const bool vacia = !doc_->hayDocumento();
    if (vacia) MD()->Error(mensaje);
    return vacia;
}

void EditorDocumento::ModoConsulta()
{
    cabecera_->setEnabled(false);
    if (totales_) totales_->setEnabled(false);
    EditorLineas::ModoConsulta();
}

void EditorDocumento::ModoEdicion()
{
    cabecera_->setEnabled(true);
    if (totales_) totales_->setEnabled(true);
    EditorLineas::ModoEdicion();
}

// --- Browsing ---------------------------------------------------------------------------------

void EditorDocumento::onAdd()
{
    // The mode and the words change before the record is made, so a refusal has to put both back.
    if (!abierto() || mode() != Mode::Consulta) return;
    antesDeEscribir();
    estado(QStringLiteral(" Añadiendo un ") + descripcion().nombre + QStringLiteral("."));
    avisar(Momento::Nuevo);
    ModoEdicion();
    *descripcion().contadorLineas = 0;
    // The document could not be started: browsing is restored and the header shown stays as doc_
    // left it.
    if (!doc_->nuevo()) {
        ModoConsulta();
        estado(QStringLiteral(" Consultando un registro"));
        return;
    }
    // The lines still shown belong to the header left behind, so they are filtered again for the
    // new one before typing starts.
    FiltroDetalles();
    entrarCabecera();
}

void EditorDocumento::entrarCabecera() { seleccionar(caja(descripcion().primeraCaja)); }

void EditorDocumento::onModify()
{
    if (!abierto() || mode() != Mode::Consulta) return;
    if (sinDocumento(descripcion().noModificar)) return;
    antesDeEscribir();
    // Here the mode changes only once doc_ has agreed, so a refusal leaves nothing to undo, unlike
    // in onAdd.
    if (!doc_->modificar()) return;
    estado(QStringLiteral(" Modificando un ") + descripcion().nombre + QStringLiteral("."));
    ModoEdicion();
    entrarCabecera();
}

void EditorDocumento::onDelete()
{
    if (!abierto() || mode() != Mode::Consulta) return;
    if (sinDocumento(descripcion().noBorrar)) return;
    antesDeEscribir();
    // Read before deleting, since afterwards the header shown is no longer the one deleted.
    const QString numero = numeroMostrado();
    // This notice goes out before the question, so whoever acts on it must allow for the answer
    // being no.
    avisar(Momento::Anulando);
    if (!MD()->ConfirmDeletion(descripcion().preguntaBorrar + numero)) return;
    noBorrado(doc_->borrar(), numero);
    mostrarCabecera();
}

QString EditorDocumento::numeroMostrado() const
{
    // A number typed as text may hold the shop's own letters.
    return masters::DeAnsi(::AllTrim(textoMostrado(descripcion().numero)));
}

std::string EditorDocumento::textoMostrado(const char* campo) const
{
    // A closed or empty table, or a field that cannot be read, gives an empty text instead of an
    // error.
    std::string texto;
    platform::guarded([&] {
        if (cab_.Active() && !cab_.IsEmpty()) texto = cab_.FieldByName(campo).AsString();
    });
    return texto;
}

double EditorDocumento::cifraMostrada(const char* campo) const
{
    // Nothing to read gives 0, which the caller cannot tell from a stored 0.
    double cifra = 0;
    platform::guarded([&] {
        if (cab_.Active() && !cab_.IsEmpty()) cifra = cab_.FieldByName(campo).AsFloat();
    });
    return cifra;
}

void EditorDocumento::noBorrado(Borrado r, const QString&)
{
    switch (r) {
    case Borrado::Bloqueado:
        MD()->Error(QStringLiteral("No se puede borrar el ") + descripcion().nombre + QStringLiteral(" :\rEste ") +
                    descripcion().nombre + QStringLiteral(" esta siendo editado por otro usuario."));
        break;
    case Borrado::Rehusado:
        // A refusal without a reason is silent here, while a lock is always told.
        if (!doc_->motivo().empty())
            MD()->Error(QStringLiteral("No se ha podido borrar el ") + descripcion().nombre + QStringLiteral(" :\r") +
                        QString::fromStdString(doc_->motivo()));
        break;
    case Borrado::Hecho:
    case Borrado::NoHay: break;
    }
}

void EditorDocumento::onSearch()
{
    if (!abierto() || mode() != Mode::Consulta) return;
    antesDeEscribir();
    const QString elegido = buscarDocumento();
    // The search answers with a record number as text: "37" moves to record 37. An empty answer
    // does not convert, so giving up the search leaves the header where it was.
    bool ok = false;
    const int recNo = elegido.toInt(&ok);
    if (ok && recNo > 0) platform::guarded([&] { cab_.Go(recNo); });
    FiltroDetalles();
    mostrarCabecera();
}

// --- The header -------------------------------------------------------------------------------

void EditorDocumento::cabeceraLista(bool alSalir)
{
    // Enter and the loss of focus can both lead here for the same box; the second call finds the
    // header out of edit and does nothing.
    if (!CabeceraEditando()) return;
    // Raised while doc_ checks and stores the header, and lowered before the focus is moved, so
    // that move is treated as an ordinary one.
    ocupado_ = true;
    const bool hecho = doc_->cabeceraLista();
    ocupado_ = false;
    // Accepted, typing goes on in the quantity of the line; refused, it returns to the last header
    // box.
    QWidget* siguiente = hecho ? static_cast<QWidget*>(linea(RolLinea::Cantidad)) : caja(descripcion().ultimaCaja);
    if (alSalir) enfocar(siguiente);
    else siguiente->setFocus();
}

// --- Finishing --------------------------------------------------------------------------------

void EditorDocumento::terminar()
{
    ocupado_ = true;
    // The focus leaves the boxes before they are disabled, because Qt moves it to another widget
    // by itself when the one holding it is disabled.
    if (QPushButton* b = boton("btn_insertar")) b->setFocus();
    // Disabled ahead of doc_->terminar(), so nothing more can be typed into the header while it is
    // being finished.
    cabecera_->setEnabled(false);
    doc_->terminar();
    estado(QStringLiteral(" Consultando un registro"));
    ModoConsulta();
    mostrarCabecera();
    ocupado_ = false;
    // The focus is given again after the mode change, this time only if the option asks for it;
    // abandonar does it without asking.
    if (Menu().FocoInsertar)
        if (QPushButton* b = boton("btn_insertar")) b->setFocus();
}

void EditorDocumento::abandonar()
{
    ocupado_ = true;
    doc_->abandonar();
    ModoConsulta();
    estado(QStringLiteral(" Consultando un registro"));
    mostrarCabecera();
    ocupado_ = false;
    if (QPushButton* b = boton("btn_insertar")) b->setFocus();
}

void EditorDocumento::closeEvent(QCloseEvent* e)
{
    // A header in edit because its notes are open is refused as well, although the mode is then
    // still browsing.
    if (CabeceraEditando()) {
        MD()->MessageDlg(descripcion().noCerrar,
                         descripcion().noCerrarInforma ? platform::qt::mtInformation : platform::qt::mtWarning,
                         platform::qt::mbOK);
        e->ignore();
        return;
    }
    EditorLineas::closeEvent(e);
}

// --- Acts several documents share ------------------------------------------------------------

QString EditorDocumento::buscarDocumento()
{
    const DescripcionEditor::Busqueda& b = descripcion().busqueda;
    // The empty answer is what onSearch takes as nothing chosen.
    if (b.tabla.isEmpty()) return {};
    // A window named in the description must already exist as a child of the form, since the
    // pointer is used without a check.
    datamodel::forms::TFBusca1* ventana = b.ventana ? findChild<datamodel::forms::TFBusca1*>(b.ventana) : busca();
    return Buscar(*ventana, Menu().DirDatos + "/" + std::to_string(Menu().AnoTrabajo), b.titulo, b.tabla, {}, b.columnas);
}

void EditorDocumento::buscarCodigo(const char* nombreCaja, engine::TDvDbf& tabla, const QString& vacia,
                                   const std::function<int()>& buscar)
{
    if (!CabeceraEditando()) return;
    // Starts true, so a master that cannot be checked is treated as one without rows.
    bool sinFilas = true;
    platform::guarded([&] { sinFilas = !tabla.Active() || tabla.IsEmpty(); });
    if (sinFilas) {
        MD()->Inform(vacia);
        caja(nombreCaja)->setFocus();
        return;
    }
    // The box's own leave waits while the window is up.
    ocupado_ = true;
    const int recNo = buscar();
    ocupado_ = false;
    // The edit state is asked again because the header may have left it while the window was open.
    // A record number of 0 means nothing was chosen.
    if (recNo > 0 && CabeceraEditando())
        platform::guarded([&] {
            // The master is moved to the chosen record to read its code, and stays there. The
            // trimmed code goes into the header's field that has the box's name.
            tabla.Go(recNo);
            cab_.FieldByName(nombreCaja).SetAsString(::AllTrim(tabla.FieldByName("CODIGO").AsString()));
        });
    caja(nombreCaja)->setFocus();
}

void EditorDocumento::buscarCodigo(const CodigoCabecera& codigo)
{
    buscarCodigo(codigo.caja, *codigo.tabla, codigo.vacia, [&] { return codigo.buscar(*busca()); });
}

bool EditorDocumento::codigoRehusado(const char* nombreCaja, bool alSalir)
{
    // Answers true when the code was refused, with the message told, the field set to 0 and the
    // focus on its way back, so the caller must not go on to the next box.
    const std::vector<CodigoCabecera>& codigos = descripcion().codigos;
    const auto c = std::find_if(codigos.begin(), codigos.end(),
                                [&](const CodigoCabecera& c) { return std::strcmp(c.caja, nombreCaja) == 0; });
    // A box the description does not name as a code box has no master to refuse it by.
    if (c == codigos.end() || doc_->codigoConocido(nombreCaja, c->nombre)) return false;
    if (c->desconocidoInforma) MD()->Inform(c->desconocido);
    else MD()->Error(c->desconocido);
    // The unknown code is wiped before the focus returns, so leaving the box again does not meet
    // the same code.
    platform::guarded([&] { cab_.FieldByName(nombreCaja).SetAsInteger(0); });
    if (alSalir) enfocar(caja(nombreCaja));
    else seleccionar(caja(nombreCaja));
    return true;
}

void EditorDocumento::cifrasCabecera(TCDBEdit* c, int digitos)
{
    new masters::forms::TFiltroTeclas(c, masters::forms::TFiltroTeclas::Digitos(), [this] { return CabeceraEditando(); });
    new masters::forms::TLimiteCaracteres(c, digitos);
    // A code is replaced, not added to, when typed over.
    c->SetSeleccionAlEntrar(true);
}

void EditorDocumento::rehusarNumero(const char* nombreCaja, const QString& mensaje, platform::qt::TMsgDlgType tipo,
                                    bool seleccionada)
{
    MD()->MessageDlg(mensaje, tipo, platform::qt::mbOK);
    platform::guarded([&] { cab_.FieldByName(nombreCaja).SetAsInteger(0); });
    if (seleccionada) seleccionar(caja(nombreCaja));
    else caja(nombreCaja)->setFocus();
}

bool EditorDocumento::numeroRehusado(const char* nombreCaja, std::int64_t limite, const QString& mensaje,
                                     platform::qt::TMsgDlgType tipo, bool seleccionada)
{
    // A field that cannot be read counts as 0. The limit itself is accepted: with a limit of 9999,
    // 9999 passes and 10000 is refused.
    std::int64_t numero = 0;
    platform::guarded([&] { numero = cab_.FieldByName(nombreCaja).AsInteger(); });
    if (numero <= limite) return false;
    rehusarNumero(nombreCaja, mensaje, tipo, seleccionada);
    return true;
}

bool EditorDocumento::eventFilter(QObject* watched, QEvent* e)
{
    // The double click is consumed even when the header is not in edit and the search returns at
    // once, so the box does not also select a word with it.
    if (e->type() == QEvent::MouseButtonDblClick)
        for (const CodigoCabecera& c : descripcion().codigos)
            if (c.dobleClic && watched == caja(c.caja)) {
                buscarCodigo(c);
                return true;
            }
    return EditorLineas::eventFilter(watched, e);
}

void EditorDocumento::anidarCodigo(const char* nombreCaja, const std::function<masters::forms::TMasterForm*()>& abrir)
{
    if (!CabeceraEditando()) return;
    // Raised and lowered outside the guard, so a maintenance form that fails to open does not
    // leave the flag up.
    ocupado_ = true;
    platform::guarded([&] {
        masters::forms::AbrirAnidado(abrir, [this, nombreCaja](const QString& code) {
            // The code comes back through this call, which may happen when the header is no longer
            // in edit; it is then dropped.
            if (CabeceraEditando()) cab_.FieldByName(nombreCaja).SetAsString(code.trimmed().toStdString());
        });
    });
    ocupado_ = false;
    caja(nombreCaja)->setFocus();
}

void EditorDocumento::fechaElegida(const QDate& dia)
{
    // An invalid date is ignored and the field keeps the one it had.
    if (!CabeceraEditando() || !dia.isValid()) return;
    platform::guarded(
        [&] { cab_.FieldByName("FECHA").SetAsDateTime(platform::encodeDate(dia.year(), dia.month(), dia.day())); });
}

void EditorDocumento::calculadoraPrecio()
{
    if (!LineaEditando()) return;
    const std::optional<double> r = platform::qt::TCalculadora::Calcular(this, 0);
    // No result and a result of 0 both leave the price alone. The field is taken from the price
    // box, so each document writes to its own.
    if (r && *r != 0 && LineaEditando())
        platform::guarded([&] { det_.FieldByName(linea(RolLinea::Precio)->DataField()).SetAsFloat(*r); });
}

void EditorDocumento::crearNotas()
{
    panelNotas_ = new QWidget(this);
    panelNotas_->setObjectName(QStringLiteral("pn_notas"));
    auto* v = new QVBoxLayout(panelNotas_);
    v->addWidget(new QLabel(QStringLiteral("Apuntes / Observaciones :"), panelNotas_));
    notas_ = new platform::qt::TDBMemo(panelNotas_);
    notas_->setObjectName(QStringLiteral("NOTAS"));
    notas_->SetDataSource(&sourceCab_);
    notas_->SetDataField("NOTAS");
    notas_->setTabChangesFocus(false);
    vigilar(notas_);
    v->addWidget(notas_, 1);
    v->addWidget(new QLabel(QStringLiteral("[Ctrl + Tab] - Tabulador Horizontal    /    [Ctrl + Enter] - Salto de Linea"),
                            panelNotas_));
    panelNotas_->setVisible(false);
    // Put at the grid's own position with stretch, so that hiding one and showing the other swaps
    // them in the same space.
    columna()->insertWidget(columna()->indexOf(rejilla()), panelNotas_, 1);
}

void EditorDocumento::cerrarNotas()
{
    // Does nothing when the notes are not showing, so it can be called without asking first.
    if (!panelNotas_ || !panelNotas_->isVisible()) return;
    panelNotas_->setVisible(false);
    rejilla()->setVisible(true);
    // Notes another desktop's lock refuses are given up, never left half-stored in edit.
    if (CabeceraEditando() && !platform::guarded([&] { cab_.Post(); })) platform::guarded([&] { cab_.Cancel(); });
}

bool EditorDocumento::alternarNotas()
{
    // Answers true only when it has just hidden the notes. Opening them answers false, like a
    // refusal, so that pulsarNotas leaves the focus in the memo.
    if (!abierto() || !panelNotas_ || mode() != Mode::Consulta) return false;
    if (panelNotas_->isVisible()) {
        cerrarNotas();
        return true;
    }
    if (sinDocumento(QStringLiteral("No puede Añadir/Modificar/Visualizar anotaciones :\rNo hay ningun ") +
                     descripcion().nombre + QStringLiteral(" en la tabla.")))
        return false;
    // The memo can only be typed into with the header in edit, so a record that cannot be edited
    // does not open the panel. The mode stays browsing, which is what lets the next call close it.
    if (!platform::guarded([&] { cab_.Edit(); })) return false;
    rejilla()->setVisible(false);
    panelNotas_->setVisible(true);
    notas_->setFocus();
    return false;
}

void EditorDocumento::pulsarNotas()
{
    if (alternarNotas()) boton(descripcion().focoTrasNotas)->setFocus();
}

void EditorDocumento::keyPressEvent(QKeyEvent* e)
{
    if (e->key() != Qt::Key_F7 || !descripcion().notas) {
        EditorLineas::keyPressEvent(e);
        return;
    }
    // F7 stands for the button, so it does nothing while the button is hidden; the key is not
    // passed on either.
    if (boton("btn_notas")->isVisible()) pulsarNotas();
}

void EditorDocumento::mostrarCompleto(QWidget* completo, QWidget* pendiente)
{
    // Only "S" counts as complete. Blank, any other letter and a table without records show the
    // pending label.
    const bool es = ::AllTrim(textoMostrado("COMPLETO")) == "S";
    completo->setVisible(es);
    pendiente->setVisible(!es);
}

void EditorDocumento::alternarCompleto()
{
    // Browsing is not enough of a check: with the notes open the header is already in edit, and
    // the Post below would store them half-written.
    if (!abierto() || mode() != Mode::Consulta || CabeceraEditando() || !doc_->hayDocumento()) return;
    const bool hecho = platform::guarded([&] {
        const bool completo = ::AllTrim(cab_.FieldByName("COMPLETO").AsString()) == "S";
        cab_.Edit();
        // "S" becomes "N"; blank or anything else becomes "S".
        cab_.FieldByName("COMPLETO").SetAsString(completo ? "N" : "S");
        cab_.Post();
    });
    // A failed Post can leave the record in edit, so it is cancelled to let the header be browsed
    // again.
    if (!hecho && CabeceraEditando()) platform::guarded([&] { cab_.Cancel(); });
    mostrarCabecera();
}

void EditorDocumento::consultarArticulos()
{
    ocupado_ = true;
    // The answer of the search is not used: this is a look at the articles that changes neither
    // the header nor the line.
    Buscar(*busca(), Menu().DirDatos, QStringLiteral("Busqueda en el Fichero de Articulos"), QStringLiteral("DATOS_a.DBF"),
           QStringLiteral("REFERENCIA"),
           {{QStringLiteral("Descripción"), QStringLiteral("DESCRIPCIO"), QStringLiteral("Datos_A2"), QStringLiteral("C"),
             QStringLiteral("247")},
            {QStringLiteral("PVP"), QStringLiteral("PVP0_EU"), {}, QStringLiteral("N"), QStringLiteral("60")},
            {QStringLiteral("PVP Neto"), QStringLiteral("PVP_EU"), {}, QStringLiteral("N"), QStringLiteral("60")},
            {QStringLiteral("Exist."), QStringLiteral("EXISTENCIA"), {}, QStringLiteral("N"), QStringLiteral("40")},
            {QStringLiteral("Ref."), QStringLiteral("REFERENCIA"), QStringLiteral("Datos_A4"), QStringLiteral("C"),
             QStringLiteral("60")},
            {QStringLiteral("Código"), QStringLiteral("CODIGO"), QStringLiteral("Datos_A1"), QStringLiteral("C"),
             QStringLiteral("75")}});
    ocupado_ = false;
}

bool EditorDocumento::mantenerArticulos()
{
    // False means the user may not maintain articles. True means the form was asked for, even if
    // opening it failed inside the guard.
    if (Menu().Restringido) return false;
    platform::guarded([&] { masters::forms::AbrirAnidado([this] { return new masters::forms::TF_Articulos(this); }); });
    return true;
}

bool EditorDocumento::sinLineas() const
{
    // Starts true, so a failed read counts as having no lines. Without a WHILE range the rows are
    // not limited to this document, and that counts as none too.
    bool vacio = true;
    platform::guarded([&] { vacio = cab_.IsEmpty() || det_.WhileText().empty() || det_.IsEmpty(); });
    return vacio;
}

void EditorDocumento::vistaPrevia(const QString& nombreLineas, const QString& nombreCabecera,
                                  const std::function<engine::TDvDbf*()>& tercero, const QString& nombreTercero,
                                  const Maqueta& maqueta)
{
    platform::guarded([&] {
        datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
        // Places the control table on the work year's record, which is the one the report reads
        // through `control`.
        dm.TB_CONTROL.FindExact(std::to_string(Menu().AnoTrabajo));
        engine::TDvDbf* const t = tercero();
        det_.First();
        report::DataSetSource lineas(det_, nombreLineas);
        report::DataSetSource cabecera(cab_, nombreCabecera);
        report::DataSetSource control(dm.TB_CONTROL, QStringLiteral("TB_CONTROL"));
        // Declared out here because the layout holds a pointer to it until the preview closes;
        // being declared before the layout, it is also destroyed after it.
        std::optional<report::DataSetSource> deTercero;
        if (t) deTercero.emplace(*t, nombreTercero);
        // With no third table the layout receives a null pointer for it and has to allow for that.
        const std::unique_ptr<report::Report> layout = maqueta(&lineas, &cabecera, &control, t ? &*deTercero : nullptr);
        datamodel::forms::TQRStandardPreview::ShowModal(*layout, this);
    });
}

bool EditorDocumento::DialogoImpresion()
{
    datamodel::forms::TO_IMPRE o(this);
    o.I_Netos->hide();
    // Leaving the box (Esc, Alt+F4, its close button) prints nothing.
    if (o.exec() != QDialog::Accepted) return false;
    // The choices are stored only after the dialog is accepted, so leaving it keeps those of the
    // last printing.
    OpcionImpresion = o.itemIndex();
    DesgloseImpuestos = o.Desglosar->isChecked();
    return true;
}

void EditorDocumento::imprimirDocumento(const QString& nombreLineas, const QString& nombreCabecera,
                                        OpcionesImpresion opciones, const std::function<engine::TDvDbf*()>& tercero,
                                        const QString& nombreTercero, const Maqueta& maqueta)
{
    // `Antes` asks for the options even if there turns out to be nothing to print; `ConLineas`
    // asks only once lines are known to exist.
    if (opciones == OpcionesImpresion::Antes && !DialogoImpresion()) return;
    FiltroDetalles();
    if (sinLineas() || (opciones == OpcionesImpresion::ConLineas && !DialogoImpresion())) return;
    vistaPrevia(nombreLineas, nombreCabecera, tercero, nombreTercero, maqueta);
    // The preview has moved through the lines, so they are filtered again for the header shown,
    // except with `Ninguna`.
    if (opciones != OpcionesImpresion::Ninguna) FiltroDetalles();
}

}  // namespace documents::forms
