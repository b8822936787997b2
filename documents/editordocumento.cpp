#include "documents/editordocumento.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "datamodel/_func3.h"
#include "datamodel/cajadato.h"
#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/recnolbl.h"
#include "datamodel/udatos.h"
#include "documents/avisoreferencia.h"
#include "documents/busquedaarticulo.h"
#include "documents/estadolinea.h"
#include "documents/etiquetasimpuesto.h"
#include "documents/tablasformulario.h"
#include "engine/udvfds.h"
#include "masters/anidado.h"
#include "masters/botones.h"
#include "masters/fbarticulo.h"
#include "masters/ffarticulos.h"
#include "masters/filtros.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/qt/calculadora.h"
#include "platform/qt/filabotones.h"
#include "platform/qt/messagebox.h"
#include "shell/cajon.h"

namespace documents::forms {

using docmodel::Borrado;
using docmodel::Hallazgo;
using masters::AAnsi;
using masters::DeAnsi;
using masters::Menu;
using platform::qt::MD;
using TCDBEdit = datamodel::forms::TCDBEdit;

namespace {

void informar(const QString& texto) { MD()->MessageDlg(texto, platform::qt::mtInformation, platform::qt::mbOK); }
void error(const QString& texto) { MD()->MessageDlg(texto, platform::qt::mtError, platform::qt::mbOK); }

bool precioConImpuesto() { return Menu().ModoPrecios == "C"; }

bool esEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

EditorDocumento::EditorDocumento(DescripcionEditor descripcion, QWidget* parent)
    : TFormBase(parent), cab_(*descripcion.cabecera), det_(*descripcion.lineas), d_(std::move(descripcion))
{
    docmodel::Ganchos g = d_.ganchos;
    if (!g.rellenarLinea) g.rellenarLinea = [this](const std::string& r) { return buscarYLlenar(r); };
    if (!g.filtrarLineas) g.filtrarLineas = [this] { FiltrarLineas(cab_, d_.clave, det_, d_.claveLineas); };
    filtrar_ = g.filtrarLineas;
    if (!g.todasLibres) g.todasLibres = [] { return Menu().OpcionesGenerales.En(shell::Opcion::PreciosFijos) == 'N'; };
    doc_ = std::make_unique<docmodel::DocumentoEnCurso>(cab_, det_, std::move(g));
}

EditorDocumento::~EditorDocumento()
{
    // Freed in the middle of a document (an error on the way out): the pending line is given
    // up and the header kept as it stands. Once closed the form has let its tables go, and the
    // data module may have gone before it.
    if (!closed_) {
        if (det_.Active() && LineaEditando()) platform::guarded([&] { det_.Cancel(); });
        if (cab_.Active() && CabeceraEditando()) platform::guarded([&] { cab_.Post(); });
    }
    sourceCab_.Release();
    sourceDet_.Release();
    cerrarTablas();
}

void EditorDocumento::construir()
{
    setObjectName(QString::fromLatin1(d_.objeto));
    setWindowTitle(d_.tituloTal ? d_.titulo
                                : d_.titulo + (precioConImpuesto() ? QStringLiteral(" (Importes Imp. Incluidos)")
                                                                   : QStringLiteral(" (Importes Imp. Netos)")));
    crearBotones();
    crearCabecera();
    crearLinea();
    rejilla_ = new platform::qt::TDBGrid(this);
    rejilla_->setObjectName(QString::fromLatin1(d_.rejilla));
    rejilla_->SetDataSource(&sourceDet_);
    rejilla_->SetColumns(d_.columnas);
    rejilla_->setFocusPolicy(Qt::NoFocus);
    if (!d_.sinTotales) crearTotales();
    if (d_.avisoPanel) aviso_ = CrearAvisoReferencia(this, "pn_Ref");
    barra_ = CrearBarraEstado(this, &sourceCab_);
    if (d_.barra[0]) barra_.izquierda->setObjectName(QString::fromLatin1(d_.barra[0]));
    if (d_.barra[1]) barra_.derecha->setObjectName(QString::fromLatin1(d_.barra[1]));
    busca_ = new datamodel::forms::TFBusca1(this);
    busca_->setObjectName(QStringLiteral("FBusca1"));

    disponer();
    // Enter moves top to bottom: the header's typed boxes, then the line's.
    QWidget* antes = nullptr;
    for (QWidget* w : vigiladas_) {
        if (antes) QWidget::setTabOrder(antes, w);
        antes = w;
    }

    // A restricted login above the second level never reaches the drawer from here.
    if (QPushButton* c = boton("btn_cajon"); c && Menu().Restringido && Menu().NivelSeguridad > 2) c->setVisible(false);

    teclas_.panel(panelLinea_);
    teclas_.agregar(d_.teclas);
    teclas_.agregar(teclasComunes());
    conectar();
    abrirTablas();
    ModoConsulta();
    if (!open_) return;
    estado(QStringLiteral(" Consultando un registro"));
    platform::guarded([&] {
        cab_.SetScrollLink([this] { FiltroDetalles(); });
        cab_.Last();
    });
    FiltroDetalles();
    mostrarCabecera();
    if (Menu().FocoInsertar)
        if (QPushButton* b = boton("btn_insertar")) b->setFocus();
}

// --- Building -----------------------------------------------------------------------------

void EditorDocumento::disponer()
{
    columna_ = new QVBoxLayout(this);
    columna_->addLayout(filaBotones_);
    columna_->addWidget(cabecera_);
    columna_->addWidget(panelLinea_);
    columna_->addWidget(rejilla_, 1);
    if (totales_) columna_->addWidget(totales_);
    columna_->addLayout(barra_.fila);
    resize(790, 534);
}

void EditorDocumento::crearBotones()
{
    std::vector<QPushButton*> fila;
    for (const BotonBarra& b : d_.botones) {
        QPushButton* p = masters::forms::BotonTecla(this, b.nombre, b.texto, true);
        if (!b.ayuda.isEmpty()) p->setToolTip(b.ayuda);
        botones_[b.nombre] = p;
        fila.push_back(p);
        std::function<void()> acto = b.acto;
        switch (b.accion) {
        case AccionBoton::Nuevo:
            acto = [this] { onAdd(); };
            p->setFocusPolicy(Qt::StrongFocus);
            break;
        case AccionBoton::Borrar: acto = [this] { onDelete(); }; break;
        case AccionBoton::Modificar: acto = [this] { onModify(); }; break;
        case AccionBoton::Buscar: acto = [this] { onSearch(); }; break;
        case AccionBoton::Imprimir: acto = [this] { onPrint(); }; break;
        case AccionBoton::Cajon: acto = [this] { onDrawer(); }; break;
        case AccionBoton::Salir: acto = [this] { onLeave(); }; break;
        case AccionBoton::Articulos:
            acto = [this] {
                masters::forms::TFB_Articulo consulta(this);
                consulta.exec();
            };
            break;
        case AccionBoton::Otra: break;
        }
        if (acto) connect(p, &QPushButton::clicked, this, std::move(acto));
    }
    filaBotones_ = platform::qt::FilaBotones(fila);
}

void EditorDocumento::crearCabecera()
{
    cabecera_ = new QFrame(this);
    cabecera_->setObjectName(QString::fromLatin1(d_.paneles[0]));
    auto* rejilla = new QGridLayout(cabecera_);
    if (d_.margenesEstrechos) rejilla->setContentsMargins(2, 2, 2, 2);
    auto cabEditando = [this] { return CabeceraEditando(); };
    int r = 0;
    for (const FilaCabecera& f : d_.cabeceraFilas) {
        const bool columnas = d_.cabeceraEnColumnas;
        rejilla->addWidget(new QLabel(f.etiqueta, cabecera_), columnas ? 0 : r, columnas ? r : 0);
        auto* h = new QHBoxLayout;
        QWidget* anterior = nullptr;  // the box a small button stands beside
        for (const PiezaCabecera& p : f.piezas) {
            QWidget* w = nullptr;
            switch (p.tipo) {
            case PiezaCabecera::Tipo::Caja: {
                TCDBEdit* c = datamodel::forms::CajaDato(cabecera_, &sourceCab_, p.nombre, p.campo);
                if (p.soloLectura) datamodel::forms::SoloLectura(c);
                if (p.digitos > 0) {
                    new masters::forms::TFiltroTeclas(c, masters::forms::TFiltroTeclas::Digitos(), cabEditando);
                    new masters::forms::TLimiteCaracteres(c, p.digitos);
                    // A code is replaced, not added to, when typed over.
                    c->SetSeleccionAlEntrar(true);
                    vigiladas_.push_back(c);
                }
                if (!p.texto.isEmpty()) c->setToolTip(p.texto);
                cajas_[p.nombre] = c;
                w = c;
                break;
            }
            case PiezaCabecera::Tipo::Etiqueta: w = new QLabel(p.texto, cabecera_); break;
            case PiezaCabecera::Tipo::Boton: {
                QPushButton* b = masters::forms::BotonTecla(cabecera_, p.nombre, p.texto, true);
                if (p.acto) connect(b, &QPushButton::clicked, this, p.acto);
                botones_[p.nombre] = b;
                if (anterior) masters::forms::BotonJuntoACaja(b, anterior);
                w = b;
                break;
            }
            case PiezaCabecera::Tipo::Widget:
                w = p.widget;
                w->setParent(cabecera_);
                break;
            }
            if (p.ancho > 0) w->setFixedWidth(p.ancho);
            else if (p.ancho < 0) w->setMinimumWidth(-p.ancho);
            if (columnas) rejilla->addWidget(w, 1, r);
            else h->addWidget(w);
            if (p.tipo == PiezaCabecera::Tipo::Caja) anterior = w;
        }
        if (columnas) {
            delete h;
            if (f.estirada) rejilla->setColumnStretch(r, 1);
        } else {
            h->addStretch(1);
            rejilla->addLayout(h, r, 1);
        }
        ++r;
    }
}

void EditorDocumento::crearLinea()
{
    panelLinea_ = new QFrame(this);
    panelLinea_->setObjectName(QString::fromLatin1(d_.paneles[1]));
    // In rows (captions above) or in one row.
    const bool enRejilla = !d_.linea.empty() && d_.linea.front().fila >= 0;
    QHBoxLayout* h = nullptr;
    QGridLayout* g = nullptr;
    if (enRejilla) g = new QGridLayout(panelLinea_);
    else h = new QHBoxLayout(panelLinea_);
    if (d_.margenesEstrechos) panelLinea_->layout()->setContentsMargins(2, 2, 2, 2);
    const bool decimales = Menu().OpcionesGenerales.Si(shell::Opcion::DecimalesCantidad);
    int filas = 0, columnas = 0;
    QWidget* anterior = nullptr;
    for (const PiezaLinea& p : d_.linea) {
        QWidget* w = nullptr;
        if (p.widget) {
            w = p.widget;
            w->setParent(panelLinea_);
            if (w->focusPolicy() != Qt::NoFocus) vigiladas_.push_back(w);
        } else if (!p.campo) {
            QPushButton* b = masters::forms::BotonTecla(panelLinea_, p.nombre, p.texto, true);
            // As tall as the box it stands beside and as wide as its caption, so "..." is whole.
            if (anterior) masters::forms::BotonJuntoACaja(b, anterior);
            if (p.acto) connect(b, &QPushButton::clicked, this, p.acto);
            botones_[p.nombre] = b;
            w = b;
        } else {
            TCDBEdit* c = datamodel::forms::CajaDato(panelLinea_, p.ligada ? &sourceDet_ : nullptr, p.nombre, p.campo);
            switch (p.rol) {
            case RolLinea::Cantidad:
                new masters::forms::TFiltroImporte(c, decimales);
                new masters::forms::TLimiteCaracteres(c, decimales ? 7 : 4);
                c->SetSeleccionAlEntrar(true);
                break;
            case RolLinea::Referencia:
                c->setToolTip(QStringLiteral("[F10] Buscar Artículo / [Ins] Añadir un Artículo Nuevo"));
                new masters::forms::TFiltroExcluye(c, [] {
                    const char prefijo = Menu().OpcionesGenerales.En(shell::Opcion::SeparadorLectora);
                    return prefijo == '1' ? QStringLiteral("Ww") : prefijo == '2' ? QStringLiteral("|") : QString();
                });
                break;
            case RolLinea::Precio: new masters::forms::TFiltroImporte(c, true); break;
            case RolLinea::Descuento:
                new masters::forms::TFiltroTeclas(c, masters::forms::TFiltroTeclas::Digitos());
                new masters::forms::TLimiteCaracteres(c, 3);
                break;
            case RolLinea::Importe: datamodel::forms::SoloLectura(c); break;
            case RolLinea::Descripcion:
            case RolLinea::Otra: break;
            }
            if (p.rol != RolLinea::Otra) linea_[p.rol] = c;
            cajas_[p.nombre] = c;
            if (p.rol != RolLinea::Importe) vigiladas_.push_back(c);
            w = c;
        }
        if (p.ancho > 0) w->setFixedWidth(p.ancho);
        if (p.campo) anterior = w;
        if (!g) {
            h->addWidget(w, p.ancho == 0 ? 1 : 0);
            continue;
        }
        g->addWidget(new QLabel(p.titulo, panelLinea_), p.fila, p.columna, 1, p.columnas);
        g->addWidget(w, p.fila + 1, p.columna, 1, p.columnas);
        filas = std::max(filas, p.fila + 2);
        columnas = std::max(columnas, p.columna + p.columnas);
    }
    estadoLinea_ = new EstadoLinea(panelLinea_);
    QLabel* const imagenes[] = {estadoLinea_->img_nuevo, estadoLinea_->img_modifica, estadoLinea_->img_consulta};
    for (std::size_t k = 0; k < 3; ++k)
        if (d_.imagenes[k]) imagenes[k]->setObjectName(QString::fromLatin1(d_.imagenes[k]));
    if (!g) {
        h->addWidget(estadoLinea_);
        return;
    }
    // The spare room after the last column; the line's state under the boxes.
    g->setColumnStretch(columnas, 1);
    g->addWidget(estadoLinea_, filas, 0, 1, columnas, Qt::AlignLeft);
}

void EditorDocumento::crearTotales()
{
    totales_ = new QWidget(this);
    totales_->setObjectName(QStringLiteral("Panel2"));
    rejillaTotales_ = new QGridLayout(totales_);
    if (d_.margenesEstrechos) rejillaTotales_->setContentsMargins(2, 2, 2, 2);
    const auto caja = [this](const char* nombre) {
        TCDBEdit* c = datamodel::forms::SoloLectura(datamodel::forms::CajaDato(totales_, &sourceCab_, nombre, nombre));
        cajas_[nombre] = c;
        return c;
    };
    const char regimen = Menu().OpcionesGenerales.En(shell::Opcion::Impuesto);
    for (std::size_t n = 0; n < 4; ++n) {
        const int c = static_cast<int>(n);
        const std::int64_t tasa = Menu().TiposIva[n];
        auto* neto = new QLabel(EtiquetaBase(tasa), totales_);
        neto->setObjectName(QStringLiteral("lb_neto%1").arg(n + 1));
        const QString impuesto = EtiquetaImpuesto(regimen, tasa);
        const QString sinNombre = d_.ivaNumerado ? QStringLiteral("Iva %1").arg(n + 1)
                                                 : QStringLiteral("Iva ") + TextoTasa(tasa) + QStringLiteral("%");
        auto* iva = new QLabel(impuesto.isEmpty() ? sinNombre : impuesto, totales_);
        iva->setObjectName(QStringLiteral("lb_iva%1").arg(n + 1));
        rejillaTotales_->addWidget(neto, 0, c);
        rejillaTotales_->addWidget(caja(QStringLiteral("NETO%1_EU").arg(n + 1).toLatin1().constData()), 1, c);
        rejillaTotales_->addWidget(iva, 2, c);
        rejillaTotales_->addWidget(caja(QStringLiteral("IVA%1_EU").arg(n + 1).toLatin1().constData()), 3, c);
    }
    rejillaTotales_->addWidget(new QLabel(d_.etiquetaBase, totales_), 0, 5);
    rejillaTotales_->addWidget(caja("TTBASE_EU"), 1, 5);
    TCDBEdit* total = caja("TOTAL_EU");
    QFont grande = total->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    total->setFont(grande);
    rejillaTotales_->addWidget(total, 2, 5, 2, 1);
}

void EditorDocumento::conectar()
{
    sourceCab_.SetAutoEdit(false);
    sourceCab_.SetDataSet(&cab_);
    sourceDet_.SetDataSet(&det_);
    sourceCab_.OnDataChange = [this](platform::DataSource&, platform::Field*) { mostrarCabecera(); };
    sourceDet_.OnStateChange = [this](platform::DataSource& s) { estadoLinea_->Seguir(s.State()); };
    TCDBEdit* referencia = linea(RolLinea::Referencia);
    // A document whose line panel is its own editor's binds no line act here.
    if (referencia) connect(referencia, &TCDBEdit::enter, this, [this] { entrarReferencia(); });
    if (TCDBEdit* cantidad = linea(RolLinea::Cantidad))
        connect(cantidad, &TCDBEdit::enter, this, [this] { bloquearLinea(true); });
    for (RolLinea rol : {RolLinea::Descripcion, RolLinea::Precio})
        if (TCDBEdit* c = linea(rol))
            connect(c, &TCDBEdit::enter, this, [this] {
                // Nothing to describe or price before there is a reference.
                if (!ocupado_ && linea(RolLinea::Referencia)->text().trimmed().isEmpty())
                    linea(RolLinea::Referencia)->setFocus();
            });
    if (d_.salirAlPerderFoco) {
        connect(caja(d_.ultimaCaja), &TCDBEdit::exit, this, [this] {
            if (enFormulario()) cabeceraLista();
        });
        connect(referencia, &TCDBEdit::exit, this, [this] {
            if (enFormulario() && QApplication::focusWidget() != linea(RolLinea::Cantidad)) salirReferencia();
        });
        connect(linea(RolLinea::Precio), &TCDBEdit::exit, this, [this] {
            if (enFormulario()) salirPrecio();
        });
    }
    for (QWidget* w : vigiladas_) w->installEventFilter(this);
}

void EditorDocumento::abrirTablas()
{
    if (d_.abrir) {
        open_ = d_.abrir();
        if (open_) return;
        estado(QStringLiteral(" Error: Tabla cerrada"));
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    std::vector<TablaFormulario> tablas;
    for (const DescripcionEditor::Tabla& t : d_.tablas) tablas.push_back({t.tabla, t.tag, t.nombre});
    const int fallo = AbrirTablasFormulario(tablas);
    if (fallo < 0) {
        open_ = true;
        return;
    }
    estado(QStringLiteral(" Error: Tabla cerrada"));
    // Without the parameters nothing else was opened and the form stays; otherwise it closes.
    if (fallo > 0)
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
}

void EditorDocumento::cerrarTablas()
{
    if (closed_) return;
    closed_ = true;
    open_ = false;
    for (engine::TDvDbf* t : d_.cerrarAntes) platform::guarded([&] { t->Close(); });
    platform::guarded([&] {
        if (cab_.Active()) cab_.SetScrollLink({});
    });
    platform::guarded([&] {
        if (det_.Active() && !det_.WhileText().empty()) det_.SetWhileTo("");
    });
    // The document's tables, then the first one opened (the parameters).
    for (engine::TDvDbf* t : {&det_, &cab_}) platform::guarded([&] { t->Close(); });
    if (!d_.tablas.empty()) platform::guarded([&] { d_.tablas.front().tabla->Close(); });
}

// --- What an editor reaches -----------------------------------------------------------------

TCDBEdit* EditorDocumento::caja(const char* nombre) const
{
    const auto i = cajas_.find(nombre);
    return i == cajas_.end() ? nullptr : i->second;
}

void EditorDocumento::registrarCaja(TCDBEdit* c) { cajas_[c->objectName().toStdString()] = c; }

QPushButton* EditorDocumento::boton(const char* nombre) const
{
    const auto i = botones_.find(nombre);
    return i == botones_.end() ? nullptr : i->second;
}

TCDBEdit* EditorDocumento::linea(RolLinea rol) const
{
    const auto i = linea_.find(rol);
    return i == linea_.end() ? nullptr : i->second;
}

void EditorDocumento::FiltroDetalles()
{
    if (!det_.Active() || !cab_.Active()) return;
    platform::guarded([&] { filtrar_(); });
}

void EditorDocumento::tomarTecleado()
{
    for (engine::TDvDbf* t : {&cab_, &det_})
        if (t->Active() && platform::isEditState(t->State())) platform::guarded([&] { t->UpdateRecord(); });
}

bool EditorDocumento::enFormulario() const
{
    QWidget* f = QApplication::focusWidget();
    return !ocupado_ && f && isAncestorOf(f);
}

void EditorDocumento::estado(const QString& text) { barra_.derecha->setText(text); }

bool EditorDocumento::sinDocumento(const QString& mensaje) const
{
    const bool vacia = !doc_->hayDocumento();
    if (vacia) error(mensaje);
    return vacia;
}

void EditorDocumento::ModoConsulta()
{
    if (aviso_) aviso_->setVisible(false);
    panelLinea_->setVisible(false);
    cabecera_->setEnabled(false);
    if (totales_) totales_->setEnabled(false);
    sourceDet_.SetAutoEdit(false);
    for (const BotonBarra& b : d_.botones)
        if (b.soloConsultando) botones_[b.nombre]->setVisible(true);
    setMode(Mode::Consulta);
    modoConsulta();
}

void EditorDocumento::ModoEdicion()
{
    panelLinea_->setVisible(true);
    cabecera_->setEnabled(true);
    if (totales_) totales_->setEnabled(true);
    rejilla_->setEnabled(true);
    sourceDet_.SetAutoEdit(true);
    for (const BotonBarra& b : d_.botones)
        if (b.soloConsultando) botones_[b.nombre]->setVisible(false);
    setMode(Mode::Edicion);
    modoEdicion();
}

// --- Browsing ---------------------------------------------------------------------------------

void EditorDocumento::onAdd()
{
    if (!open_ || mode() != Mode::Consulta) return;
    antesDeEscribir();
    estado(QStringLiteral(" Añadiendo un ") + d_.nombre + QStringLiteral("."));
    avisar(Momento::Nuevo);
    ModoEdicion();
    *d_.contadorLineas = 0;
    if (!doc_->nuevo()) {
        ModoConsulta();
        estado(QStringLiteral(" Consultando un registro"));
        return;
    }
    FiltroDetalles();
    entrarCabecera();
}

void EditorDocumento::entrarCabecera()
{
    caja(d_.primeraCaja)->setFocus();
    caja(d_.primeraCaja)->selectAll();
}

void EditorDocumento::onModify()
{
    if (!open_ || mode() != Mode::Consulta) return;
    if (sinDocumento(d_.noModificar)) return;
    antesDeEscribir();
    if (!doc_->modificar()) return;
    estado(QStringLiteral(" Modificando un ") + d_.nombre + QStringLiteral("."));
    ModoEdicion();
    entrarCabecera();
}

void EditorDocumento::onDelete()
{
    if (!open_ || mode() != Mode::Consulta) return;
    if (sinDocumento(d_.noBorrar)) return;
    antesDeEscribir();
    QString numero;
    platform::guarded([&] { numero = QString::fromStdString(::AllTrim(cab_.FieldByName(d_.numero).AsString())); });
    avisar(Momento::Anulando);
    if (!MD()->ConfirmDeletion(d_.preguntaBorrar + numero)) return;
    switch (doc_->borrar()) {
    case Borrado::Bloqueado:
        error(QStringLiteral("No se puede borrar el ") + d_.nombre + QStringLiteral(" :\rEste ") + d_.nombre +
              QStringLiteral(" esta siendo editado por otro usuario."));
        break;
    case Borrado::Rehusado:
        if (!doc_->motivo().empty())
            error(QStringLiteral("No se ha podido borrar el ") + d_.nombre + QStringLiteral(" :\r") +
                  QString::fromStdString(doc_->motivo()));
        break;
    case Borrado::Hecho:
    case Borrado::NoHay: break;
    }
    mostrarCabecera();
}

void EditorDocumento::onSearch()
{
    if (!open_ || mode() != Mode::Consulta) return;
    antesDeEscribir();
    const QString elegido = buscarDocumento();
    bool ok = false;
    const int recNo = elegido.toInt(&ok);
    if (ok && recNo > 0) platform::guarded([&] { cab_.Go(recNo); });
    FiltroDetalles();
    mostrarCabecera();
}

void EditorDocumento::onPrint()
{
    if (!open_ || mode() != Mode::Consulta) return;
    imprimir();
}

void EditorDocumento::onDrawer()
{
    if (Menu().Restringido && Menu().NivelSeguridad > 2) return;
    abrirCajon();
}

void EditorDocumento::abrirCajon() { shell::AbrirCajon(::AllTrim(Menu().PtoTicket)); }

void EditorDocumento::navegar(int paso)
{
    if (!open_ || mode() != Mode::Consulta) return;
    doc_->navegar(paso);
}

// --- The header -------------------------------------------------------------------------------

void EditorDocumento::cabeceraLista()
{
    if (!CabeceraEditando()) return;
    ocupado_ = true;
    const bool hecho = doc_->cabeceraLista();
    ocupado_ = false;
    if (hecho) linea(RolLinea::Cantidad)->setFocus();
    else caja(d_.ultimaCaja)->setFocus();
}

// --- Lines ------------------------------------------------------------------------------------

void EditorDocumento::bloquearLinea(bool bloquear)
{
    for (RolLinea rol : {RolLinea::Descripcion, RolLinea::Precio})
        if (TCDBEdit* e = linea(rol)) {
            e->setReadOnly(bloquear);
            e->setFocusPolicy(bloquear ? Qt::NoFocus : Qt::StrongFocus);
        }
}

void EditorDocumento::entrarReferencia()
{
    bloquearLinea(true);
    if (mode() != Mode::Edicion || (aviso_ && aviso_->isVisible())) return;
    doc_->entrarReferencia(d_.cantidadUno);
}

void EditorDocumento::avisoNoEncontrada()
{
    if (aviso_) MostrarAvisoReferencia(aviso_, this);
    else informar(QStringLiteral("No existe esa referencia en \rla tabla de Articulos.     "));
    bloquearLinea(true);
    linea(RolLinea::Referencia)->clear();
    linea(RolLinea::Referencia)->setFocus();
}

void EditorDocumento::salirReferencia()
{
    TCDBEdit* referencia = linea(RolLinea::Referencia);
    if (aviso_ && aviso_->isVisible()) {
        referencia->setFocus();
        return;
    }
    if (!LineaEditando() || ocupado_) return;
    ocupado_ = true;
    const QString texto = referencia->text();
    const docmodel::Referencia r = doc_->salirReferencia(AAnsi(texto));
    const bool libre = r.clase == docmodel::ClaseLinea::Libre;
    bloquearLinea(!libre);
    ocupado_ = false;
    switch (r.hallazgo) {
    case Hallazgo::Nada: break;
    case Hallazgo::Hallado:
        if (libre) linea(RolLinea::Descripcion)->setFocus();
        else trasReferencia();
        break;
    case Hallazgo::NoReferencia: avisoNoEncontrada(); break;
    case Hallazgo::SinArticulo: referencia->setFocus(); break;  // nothing to fill
    }
}

void EditorDocumento::trasReferencia()
{
    ocupado_ = true;
    pasarLinea();
    ocupado_ = false;
}

void EditorDocumento::salirPrecio()
{
    if (!LineaEditando() || ocupado_) return;
    ocupado_ = true;
    pasarLinea();
    ocupado_ = false;
}

void EditorDocumento::pasarLinea()
{
    // A line the data module refuses stays on screen as typed.
    if (!doc_->pasarLinea()) {
        linea(RolLinea::Referencia)->setFocus();
        return;
    }
    trasLinea();
    linea(RolLinea::Cantidad)->setFocus();
}

docmodel::LineaPendiente EditorDocumento::pendienteAlBorrar(QObject*) const { return docmodel::LineaPendiente::Descartar; }

void EditorDocumento::borrarLinea(QObject* desde)
{
    QString descripcion;
    platform::guarded([&] { descripcion = DeAnsi(det_.FieldByName("DESCRIPCIO").AsString()).trimmed(); });
    if (!MD()->ConfirmDeletion(QStringLiteral("Esta seguro de Borrar el Articulo : \r") + descripcion)) return;
    ocupado_ = true;
    const Borrado r = doc_->borrarLinea(pendienteAlBorrar(desde));
    if (r == Borrado::Rehusado && !doc_->motivo().empty())
        error(QStringLiteral("No se ha podido borrar el Articulo :\r") + QString::fromStdString(doc_->motivo()));
    if (r == Borrado::Hecho) {
        trasLinea();
        if (desde != linea(RolLinea::Referencia)) doc_->empezarLinea();
    }
    ocupado_ = false;
    linea(RolLinea::Cantidad)->setFocus();
}

void EditorDocumento::moverLinea(int paso)
{
    ocupado_ = true;
    const bool movida = doc_->mover(paso);
    ocupado_ = false;
    if (movida && panelLinea_->isVisible()) linea(RolLinea::Cantidad)->setFocus();
}

void EditorDocumento::calculadora(TCDBEdit* c)
{
    if (!LineaEditando()) return;
    const std::string campo = c->DataField();
    double inicio = 0;
    platform::guarded([&] { inicio = det_.FieldByName(campo).AsFloat(); });
    const std::optional<double> r = platform::qt::TCalculadora::Calcular(this, inicio);
    if (!r || !LineaEditando()) return;
    const double v = platform::qt::TCalculadora::AlCentimo(*r);
    if (v != 0) platform::guarded([&] { det_.FieldByName(campo).SetAsFloat(v); });
}

QString EditorDocumento::elegirReferencia() { return BuscarReferencia(*busca_); }

Hallazgo EditorDocumento::buscarYLlenar(const std::string& referencia)
{
    switch (ArticuloDeReferencia(referencia)) {
    case ArticuloHallado::Hallado:
        if (d_.llenarLinea) d_.llenarLinea();
        return Hallazgo::Hallado;
    case ArticuloHallado::SinArticulo: return Hallazgo::SinArticulo;
    case ArticuloHallado::NoReferencia: break;
    }
    return Hallazgo::NoReferencia;
}

void EditorDocumento::buscarArticulo()
{
    if (!LineaEditando()) return;
    const QString elegida = elegirReferencia();
    if (!elegida.isEmpty() && LineaEditando()) platform::guarded([&] { buscarYLlenar(AAnsi(elegida)); });
    linea(RolLinea::Referencia)->setFocus();
}

void EditorDocumento::insertarArticulo()
{
    if (!LineaEditando() || Menu().Restringido) return;
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    platform::guarded([&] {
        masters::forms::ComoAnidado([&] {
            masters::forms::TF_Articulos articulos(this);
            articulos.exec();
            if (LineaEditando() && dm.TB_ARTICULOS.Active() && !dm.TB_ARTICULOS.IsEmpty())
                llenarDesdeArticulo(dm.TB_ARTICULOS.FieldByName("REFERENCIA").AsString());
        });
    });
    // The article form may have moved or reordered the shared table: as this form opened it.
    platform::guarded([] { ReabrirArticulos(); });
    linea(RolLinea::Referencia)->setFocus();
}

// --- Finishing --------------------------------------------------------------------------------

void EditorDocumento::terminar()
{
    ocupado_ = true;
    if (QPushButton* b = boton("btn_insertar")) b->setFocus();
    cabecera_->setEnabled(false);
    doc_->terminar();
    estado(QStringLiteral(" Consultando un registro"));
    ModoConsulta();
    mostrarCabecera();
    ocupado_ = false;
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

void EditorDocumento::onLeave()
{
    if (mode() == Mode::Consulta) {
        close();
        return;
    }
    QWidget* f = QApplication::focusWidget();
    TCDBEdit* referencia = linea(RolLinea::Referencia);
    if (f == referencia && aviso_ && aviso_->isVisible()) return;
    for (RolLinea rol : {RolLinea::Referencia, RolLinea::Descripcion, RolLinea::Precio, RolLinea::Importe})
        if (f && f == linea(rol)) {
            ocupado_ = true;
            linea(RolLinea::Cantidad)->setFocus();
            ocupado_ = false;
            return;
        }
    doc_->descartarLinea();
    finEntrada();
}

void EditorDocumento::closeEvent(QCloseEvent* e)
{
    if (CabeceraEditando()) {
        MD()->MessageDlg(d_.noCerrar, platform::qt::mtWarning, platform::qt::mbOK);
        e->ignore();
        return;
    }
    TFormBase::closeEvent(e);
    if (e->isAccepted()) cerrarTablas();
}

// --- Keys -------------------------------------------------------------------------------------

std::vector<Tecla> EditorDocumento::teclasComunes()
{
    auto nombre = [this](RolLinea rol) -> const char* {
        for (const PiezaLinea& p : d_.linea)
            if (p.campo && p.rol == rol) return p.nombre;
        return "";
    };
    const Qt::KeyboardModifiers ninguno = Qt::NoModifier;
    std::vector<Tecla> t;
    // Nothing is typed over the notice; Esc takes it away.
    t.push_back({nombre(RolLinea::Referencia), Qt::Key_Escape, ninguno, [this](QObject*) {
                     if (!aviso_ || !aviso_->isVisible()) return false;
                     aviso_->hide();
                     return true;
                 }});
    t.push_back({nombre(RolLinea::Referencia), 0, ninguno, [this](QObject*) { return aviso_ && aviso_->isVisible(); }});
    // The form's rule comes before the box's own.
    t.push_back({nullptr, Qt::Key_Escape, ninguno, [this](QObject*) {
                     onLeave();
                     return true;
                 }});
    t.push_back({nullptr, Qt::Key_Delete, Qt::ControlModifier, [this](QObject* w) {
                     if (w == linea(RolLinea::Descuento)) return false;
                     borrarLinea(w);
                     return true;
                 }});
    for (int k : {Qt::Key_Up, Qt::Key_Down})
        t.push_back({nullptr, k, ninguno, [this, k](QObject* w) {
                         if (w == linea(RolLinea::Descuento)) return false;
                         moverLinea(k == Qt::Key_Up ? -1 : 1);
                         return true;
                     }});
    // The quantity: the reader's prefix and Enter go to the reference.
    t.push_back({nombre(RolLinea::Cantidad), Tecla::kEnter, ninguno, [this](QObject*) {
                     linea(RolLinea::Referencia)->setFocus();
                     return true;
                 }});
    t.push_back({nombre(RolLinea::Referencia), Qt::Key_F10, ninguno, [this](QObject*) {
                     buscarArticulo();
                     return true;
                 }});
    t.push_back({nombre(RolLinea::Referencia), Qt::Key_Insert, ninguno, [this](QObject*) {
                     insertarArticulo();
                     return true;
                 }});
    t.push_back({nombre(RolLinea::Referencia), Qt::Key_Left, ninguno, [this](QObject*) {
                     linea(RolLinea::Cantidad)->setFocus();
                     return true;
                 }});
    t.push_back({nombre(RolLinea::Referencia), Tecla::kEnterTab, ninguno, [this](QObject*) {
                     salirReferencia();
                     return true;
                 }});
    for (RolLinea rol : {RolLinea::Cantidad, RolLinea::Precio})
        t.push_back({nombre(rol), Qt::Key_F10, ninguno, [this, rol](QObject*) {
                         calculadora(linea(rol));
                         return true;
                     }});
    t.push_back({nombre(RolLinea::Descripcion), Tecla::kEnter, ninguno, [this](QObject*) {
                     if (!linea(RolLinea::Precio)) return false;  // the document's own road
                     linea(RolLinea::Precio)->setFocus();
                     return true;
                 }});
    t.push_back({nombre(RolLinea::Precio), Tecla::kEnterTab, ninguno, [this](QObject*) {
                     salirPrecio();
                     return true;
                 }});
    return t;
}

bool EditorDocumento::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return TFormBase::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    // What the box holds is the field's before a key acts on it.
    if (esEnter(key) || key == Qt::Key_Tab || key == Qt::Key_F10 || key == Qt::Key_Up || key == Qt::Key_Down ||
        (ctrl && key == Qt::Key_Delete))
        tomarTecleado();
    // The reader's prefix typed in the quantity goes to the reference and is not kept.
    if (watched == linea(RolLinea::Cantidad)) {
        const char prefijo = Menu().OpcionesGenerales.En(shell::Opcion::SeparadorLectora);
        const QString t = k->text();
        if ((prefijo == '1' && (t == QLatin1String("W") || t == QLatin1String("w"))) ||
            (prefijo == '2' && t == QLatin1String("|"))) {
            linea(RolLinea::Referencia)->setFocus();
            return true;
        }
    }
    if (teclas_.atender(watched, *k)) return true;
    return TFormBase::eventFilter(watched, e);
}

void EditorDocumento::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F8:
        if (QPushButton* b = boton("btn_articulos")) b->click();
        return;
    case Qt::Key_F12:
        if (QPushButton* b = boton("btn_cajon"); b && b->isVisible()) onDrawer();
        return;
    default: TFormBase::keyPressEvent(e);
    }
}

}  // namespace documents::forms
