#pragma once
// The shared tables of the data module as data: for each table component its file, its
// folder, its component settings, its field list and tag list in the lines the table
// component takes, and its field objects. The open handlers' rules (file path, creation
// switch, quantity formats, the fresh work table) are pure functions over these
// declarations, so binding them to the table component is mechanical.
#include <optional>
#include <string>
#include <vector>

class TMenuSettings;

namespace datamodel {

enum class Folder { Data, Year };  // the data folder, or its subfolder named by the work year

enum class FieldClass {
    None,  // the column has no field object in the module
    TStringField,
    TBooleanField,
    TMemoField,
    TIntegerField,
    TFloatField,
    TDvIntegerField,
    TDvFloatField,
    TDvDateField,
};
const char* FieldClassName(FieldClass c);

enum class FieldKind { Data, Calculated };

// Quantity fields whose display and edit formats follow option 7 of the option string.
enum class Quantity {
    None,
    Short,  // "###0" / "#,##0": document-line quantities and the minimum stock
    Long,   // "####0" / "##,##0": stock on hand and initial stock
};

enum class CreateIndex { NotFound, Always };  // the component's index policy at open
enum class TableLanguage { Oem, Ansi };

// One column of the table file, named in upper case as code names it.
struct DbfColumn {
    std::string name;
    char type = 'C';  // C N D L M
    int width = 0;
    int decimals = 0;
    // The width the created file gives the column: dates are kept in 8 characters.
    int DiskWidth() const { return type == 'D' ? 8 : width; }
};

// One persistent field object of a component.
struct FieldObject {
    std::string fieldName;  // the column (upper case) or the calculated field, as the module names it
    FieldClass fieldClass = FieldClass::TStringField;
    FieldKind kind = FieldKind::Data;
    int size = 0;  // text fields: the object's size; 0 for the other classes
    std::string displayFormat;
    std::string editFormat;
    std::string editMask;
    int precision = 0;  // float fields: digits shown; 0 keeps the class default
    bool required = false;
    bool readOnly = false;
    bool visible = true;
    std::string displayLabel;  // empty: the field name
    Quantity quantity = Quantity::None;
};

struct TagDecl {
    std::string name;
    std::string key;
    std::string forCondition;  // empty for none
    bool unique = false;
    bool descending = false;
};

struct TableDecl {
    std::string component;  // TB_..., TEMP_..., TP_...
    std::string file;       // as the file is spelt, without folder
    Folder folder = Folder::Data;

    bool hideDeletedRecs = true;
    bool readOnly = false;
    bool autoCalcFields = true;
    CreateIndex createIndex = CreateIndex::NotFound;
    bool alwaysCreate = false;  // created when missing on every terminal, stand-alone or network
    bool freshAtOpen = false;   // its files are deleted before every open, so it starts empty
    bool showProgress = false;
    bool exclusive = false;
    TableLanguage tableLanguage = TableLanguage::Oem;

    std::vector<DbfColumn> columns;   // file order
    std::vector<FieldObject> fields;  // data fields in column order, then calculated fields
    std::vector<TagDecl> tags;        // production index tags, in order

    // The component's DbfFields: "name, T, width, decimals", name in lower case.
    std::vector<std::string> DbfFields() const;
    // The component's IndexList: per tag "NAME,D,U,key" and the FOR line (empty for none).
    std::vector<std::string> IndexList() const;
    // Bytes per record in the file: the deleted flag plus every column's width on disk
    // (a date column, declared 10 wide, is created 8 wide).
    int RecordLength() const;

    const DbfColumn* Column(const std::string& name) const;   // name without case
    const FieldObject* Field(const std::string& name) const;  // field name without case
    std::string ObjectName(const FieldObject& field) const;   // component + field name
};

// The 32 table components of the module, data-folder tables first, in the module's order.
const std::vector<TableDecl>& ModuleTables();
// The component of that name (exact), or nullptr.
const TableDecl* FindTable(const std::string& component);

std::string DbfFieldsLine(const DbfColumn& column);

// The display format every date field object gets when the module is created.
inline constexpr const char* kDateDisplayFormat = "dd/mm/yyyy";

// Fixes the program-wide formats when the module is created: currency sign, separators,
// time and date formats. They never follow the machine's regional settings.
void DM_TABLASCreate();

// --- Open handlers ------------------------------------------------------------------

// The creation switch: a stand-alone terminal (DirRed blank after trimming) creates
// missing tables when it opens them, a network terminal does not. The value applies to
// every table component at once.
bool AjustarCreacionTablas(const std::string& dirRed);

// The file a table opens: DirDatos + "/" + file, or DirDatos + "/" + year + "/" + file.
std::string TablePath(const TableDecl& table, const std::string& dirDatos, int anoTrabajo);

struct Formats {
    std::string edit;
    std::string display;
};
// The formats option 7 of the option string gives a quantity field ("S": with decimals).
Formats QuantityFormats(Quantity kind, const std::string& opcionesGenerales);

struct FormatChange {
    std::string fieldName;
    Formats formats;
};

// What a table's open handler does before the component opens the file.
struct OpenPlan {
    std::string path;  // DbfFileName
    // The creation switch that AjustarCreacionTablas sets on every component; absent
    // when this table's handler does not run it.
    std::optional<bool> createSwitchForAll;
    bool createIfNotFound = false;  // this component's own CreateIfNotFound for the open
    // The table's .dbf and .mdx are deleted before the open (the fresh work table).
    bool deleteFilesFirst = false;
    std::vector<FormatChange> formats;  // quantity formats set before the open
};
OpenPlan PlanOpen(const TableDecl& table, const TMenuSettings& settings);

// Deletes the work table's .dbf and its .mdx (names matched without case) so the next
// open creates it empty. A file that cannot be deleted is left as it is, unreported.
void DeleteTableFiles(const std::string& dbfPath);

}  // namespace datamodel
