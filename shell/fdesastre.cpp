/*
 * Runs the synchronisation of articles and references in a window that shows both tables, one grid
 * each. The base form opens the tables when the window is first shown and then calls alAbrir,
 * which connects the second grid. The accept button runs Sincronizar over the two tables, reports
 * its result and closes the window.
 */
#include "shell/fdesastre.h"

#include <QLayout>

#include "platform/qt/dbgrid.h"
#include "shell/sincronizacion.h"

namespace shell::forms {

TF_desastre::TF_desastre(TMenuState& state, QWidget* parent)
    : TFHerramienta(state, parent, "TF_desastre", QStringLiteral(" Recuperación de Datos"),
                    QStringLiteral("Este proceso sincroniza los ficheros de artículos (DATOS_A) y de referencias "
                                   "(DATOS_R), que deben estar siempre de acuerdo."),
                    true)
{
    // The references beside the articles: every field, following the run.
    gridReferencias = new platform::qt::TDBGrid(this);
    gridReferencias->setObjectName(QStringLiteral("bsSkinDBGrid2"));
    gridReferencias->SetDataSource(&fuenteReferencias_);
    // The base constructor has already installed the layout, so this grid goes below the button
    // row.
    layout()->addWidget(gridReferencias);
}

void TF_desastre::alAbrir()
{
    // The data source was tied to the grid in the constructor; it gets its table only now, once
    // the files are open.
    fuenteReferencias_.SetDataSet(&tablas_.TB_REFERENCIA);
    gridReferencias->SetColumns({{.fieldName = "REFERENCIA", .title = QStringLiteral("Referencia")},
                                 {.fieldName = "CODIGO", .title = QStringLiteral("Código")},
                                 {.fieldName = "DESCRIPCIO", .title = QStringLiteral("Descripción")},
                                 {.fieldName = "FAMILIA", .title = QStringLiteral("Familia")},
                                 {.fieldName = "TALLA", .title = QStringLiteral("Talla")},
                                 {.fieldName = "COLOR", .title = QStringLiteral("Color")}});
}

void TF_desastre::Btn_aceptarClick()
{
    // Without open tables the button does nothing and the window stays.
    if (!abiertas()) return;
    empezar();
    const ResultadoSincronizacion r = Sincronizar(tablas_.TB_ARTICULOS, tablas_.TB_REFERENCIA);
    informar(QString::fromStdString(TextoSincronizacion(r)));
    terminar();
    close();
}

}  // namespace shell::forms
