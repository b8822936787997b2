/*
 * Reads the daily archives' names from disk into a list widget and builds buttons that leave Enter
 * to their form. CrearListaDiarias fills the list once, so later changes in the folder do not show
 * by themselves.
 */
#include "shell/copias_lista.h"

#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "platform/core/files.h"
#include "shell/copias.h"

namespace shell {

QStringList CopiasDiarias(const TMenuState& state)
{
    std::vector<platform::FoundFile> encontrados;
    platform::findFiles(CarpetaDiarias(state), "*.zip", encontrados);
    QStringList nombres;
    // Bare names are kept, so whoever opens an archive must put the folder back in front.
    for (const auto& f : encontrados) nombres << QString::fromStdString(f.name);
    // Character order, not number order: "10.zip" comes before "9.zip".
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

QListWidget* CrearListaDiarias(QWidget* parent, const TMenuState& state)
{
    auto* lista = new QListWidget(parent);
    lista->setObjectName(QStringLiteral("FileListBox1"));
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->addItems(CopiasDiarias(state));
    return lista;
}

QPushButton* BotonCopias(QWidget* parent, const QString& nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace shell
