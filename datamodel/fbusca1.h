#pragma once
// TFBusca1: the search component the forms place. The form says which table to search,
// which columns to show and which index tag belongs to each column, calls Execute, and
// reads back one field of the record the user chose in the browse window.
#include <QObject>
#include <QString>
#include <QStringList>

namespace datamodel::forms {

class TFBusca1 : public QObject {
    Q_OBJECT
public:
    explicit TFBusca1(QObject* owner = nullptr);

    // Result of Execute: after an accepted choice one line, the chosen record's Retorno
    // field as text (its record number when Retorno is blank); empty after a cancel or on
    // an empty table.
    QStringList Registro;
    QString Retorno;  // field returned; blank: the record number
    QString Path;     // folder of the table
    QString Tabla;    // file name of the table, relative to Path ("DATOS_C.DBF")
    QString Titulo;   // caption of the browse window
    QString Indice;   // index file opened on the table ("DATOS_C.MDX")

    // The column lists, one line per column, left to right.
    QStringList Tipos;     // "C" text, "N" number, "D" date, "R" article reference or bar code
    QStringList Columnas;  // column titles
    QStringList LongCol;   // width in pixels as decimal text; empty keeps the grid's default
    QStringList Campos;    // field shown in each column
    QStringList Indices;   // tag of each column; blank: not searchable. The first must name one.

    // Shows the table in the browse window, modally; the outcome is in Registro. Errors of
    // the engine opening the table or its index leave Execute after the window is freed.
    void Execute();

    static const QString& DefaultTitle();  // "Búsqueda en el Fichero de "
};

}  // namespace datamodel::forms
