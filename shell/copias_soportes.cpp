/*
 * Fills a combo box with backup folders and reads the chosen one back. What an entry shows and the
 * folder it stands for are kept apart: the folder lies in the item data under kRolCarpeta, the
 * only thing SoporteElegido reads. The last entry carries no folder and opens a chooser, and
 * elegirOtra relies on its staying last.
 */
#include "shell/copias_soportes.h"

#include <QComboBox>
#include <QFileDialog>
#include <QStorageInfo>
#include <optional>

#include "shell/copias.h"

namespace shell {

namespace {

std::optional<std::vector<std::string>>& fijados()
{
    static std::optional<std::vector<std::string>> v;
    return v;
}

// One above Qt::UserRole, which is where insertItem stores its third argument.
constexpr int kRolCarpeta = Qt::UserRole + 1;
const QString kOtraCarpeta = QStringLiteral("Otra carpeta...");

void elegirOtra(QComboBox* lista, const QString& titulo)
{
    const int otra = lista->count() - 1;
    if (lista->currentIndex() != otra) return;
    const QString carpeta = QFileDialog::getExistingDirectory(lista, titulo);
    if (carpeta.isEmpty()) {
        // Leaves no entry current, so SoporteElegido returns an empty string and a run reports
        // failure.
        lista->setCurrentIndex(-1);
        return;
    }
    // With three entries, otra is 2: the folder goes in at 2, "Otra carpeta..." moves to 3, and
    // index 2 now selects the folder.
    lista->insertItem(otra, carpeta, carpeta);
    lista->setItemData(otra, carpeta, kRolCarpeta);
    lista->setCurrentIndex(otra);
}

}  // namespace

void FijarSoportes(std::vector<std::string> carpetas) { fijados() = std::move(carpetas); }

std::vector<std::string> SoportesMontados()
{
    // A fixed list wins even when it is empty, and then no media are offered.
    if (fijados()) return *fijados();
    std::vector<std::string> v;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        const QString raiz = s.rootPath();
        if (s.isValid() && s.isReady() &&
            (raiz.startsWith(QLatin1String("/media/")) || raiz.startsWith(QLatin1String("/mnt/"))))
            v.push_back(raiz.toStdString());
    }
    return v;
}

QComboBox* CrearListaSoportes(QWidget* parent, const TMenuState& state, const QString& tituloCarpeta)
{
    auto* lista = new QComboBox(parent);
    lista->setObjectName(QStringLiteral("bsSkinShellDriveComboBox1"));
    const QString propia = QString::fromStdString(CarpetaCopiaPrograma(state));
    lista->addItem(QStringLiteral("Programa (....\\COPIA)"));
    lista->setItemData(0, propia, kRolCarpeta);
    for (const std::string& c : SoportesMontados()) {
        lista->addItem(QString::fromStdString(c));
        lista->setItemData(lista->count() - 1, QString::fromStdString(c), kRolCarpeta);
    }
    lista->addItem(kOtraCarpeta);
    // activated fires on the user's choice and not on setCurrentIndex, so the index changes inside
    // elegirOtra do not call it again.
    QObject::connect(lista, &QComboBox::activated, lista, [lista, tituloCarpeta](int) { elegirOtra(lista, tituloCarpeta); });
    return lista;
}

std::string SoporteElegido(const QComboBox* lista)
{
    const int i = lista->currentIndex();
    if (i < 0) return {};
    return lista->itemData(i, kRolCarpeta).toString().toStdString();
}

}  // namespace shell
