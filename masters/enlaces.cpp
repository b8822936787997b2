/*
 * Checks a stored web or e-mail address and hands it to the desktop's opener as a single argument.
 * The address functions answer an empty value for what must not be opened, and the opening
 * functions then stop before the launcher. Both share one replaceable launcher.
 */
#include "masters/enlaces.h"

#include <QProcess>
#include <QRegularExpression>

namespace masters {

namespace {
// Returned by reference so that SetLanzador can replace it; while it is empty, lanzar uses
// QProcess.
Lanzador& lanzador()
{
    static Lanzador l;
    return l;
}

bool lanzar(const QString& program, const QStringList& arguments)
{
    if (lanzador()) return lanzador()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

bool conControl(const QString& text)
{
    for (QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) return true;
    return false;
}
}  // namespace

void SetLanzador(Lanzador launcher) { lanzador() = std::move(launcher); }

QUrl DireccionWeb(const QString& stored)
{
    const QString text = stored.trimmed();
    if (text.isEmpty() || conControl(text) || text.contains(QLatin1Char(' '))) return {};
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QString full = scheme.match(text).hasMatch() ? text : QStringLiteral("http://") + text;
    const QUrl url(full, QUrl::StrictMode);
    const QString s = url.scheme().toLower();
    // The host is tested apart, since a scheme with nothing behind it names no place to open.
    if (!url.isValid() || (s != QLatin1String("http") && s != QLatin1String("https")) || url.host().isEmpty()) return {};
    return url;
}

QString DireccionCorreo(const QString& stored)
{
    const QString text = stored.trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char('-')) || conControl(text)) return {};
    return text;
}

bool AbrirWeb(const QString& stored)
{
    const QUrl url = DireccionWeb(stored);
    if (url.isEmpty()) return false;
    return lanzar(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

bool EscribirCorreo(const QString& stored)
{
    const QString address = DireccionCorreo(stored);
    if (address.isEmpty()) return false;
    return lanzar(QStringLiteral("xdg-email"), {address});
}

}  // namespace masters
