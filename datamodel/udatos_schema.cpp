// The rules around the table declarations: the lines the table component takes, the
// program-wide formats fixed when the module is created, and the open handlers' rules.
#include "datamodel/udatos_schema.h"

#include <string>

#include "datamodel/_func3.h"
#include "datamodel/udatos_settings.h"
#include "engine/dvutils.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/formats.h"

namespace {
// Not owned: SetMenuSettings stores the address as given, so it must be set back to nullptr before
// that object is destroyed. Null is the state that MenuSettings() turns into an exception.
TMenuSettings* g_menu = nullptr;

bool sameText(const std::string& a, const std::string& b) { return engine::UpperText(a) == engine::UpperText(b); }
}  // namespace

void SetMenuSettings(TMenuSettings* settings) { g_menu = settings; }

TMenuSettings& MenuSettings()
{
    if (!g_menu) throw platform::Exception("The main window does not exist yet: no table can be opened");
    return *g_menu;
}

namespace datamodel {

// The switch has no default, so a compiler that checks enum switches can report a class added to
// FieldClass but not named here. The return after it covers a value outside the enumerators.
const char* FieldClassName(FieldClass c)
{
    switch (c) {
    case FieldClass::None: return "";
    case FieldClass::TStringField: return "TStringField";
    case FieldClass::TBooleanField: return "TBooleanField";
    case FieldClass::TMemoField: return "TMemoField";
    case FieldClass::TIntegerField: return "TIntegerField";
    case FieldClass::TFloatField: return "TFloatField";
    case FieldClass::TDvIntegerField: return "TDvIntegerField";
    case FieldClass::TDvFloatField: return "TDvFloatField";
    case FieldClass::TDvDateField: return "TDvDateField";
    }
    return "";
}

std::string DbfFieldsLine(const DbfColumn& column)
{
    std::string name;
    for (char c : column.name) name += engine::CharLowerOf(c);
    // The type is a char and is appended as a letter, while the numbers need to_string: CODIGO_F,
    // 'N', 3, 0 gives "codigo_f, N, 3, 0". A date goes out with its declared 10, not its width on
    // disk.
    return name + ", " + column.type + ", " + std::to_string(column.width) + ", " + std::to_string(column.decimals);
}

std::vector<std::string> TableDecl::DbfFields() const
{
    std::vector<std::string> lines;
    for (const DbfColumn& c : columns) lines.push_back(DbfFieldsLine(c));
    return lines;
}

std::vector<std::string> TableDecl::IndexList() const
{
    std::vector<std::string> lines;
    for (const TagDecl& t : tags) {
        // DATOS_1 of TB_CTDO_DET gives "DATOS_1,T,F,n_albaran+str(n_linea)" and then
        // "VAL(n_albaran) >0".
        lines.push_back(t.name + "," + (t.descending ? "T" : "F") + "," + (t.unique ? "T" : "F") + "," + t.key);
        // Added even when empty, so that the list keeps exactly two lines per tag.
        lines.push_back(t.forCondition);
    }
    return lines;
}

int TableDecl::RecordLength() const
{
    int length = 1;  // the deleted flag
    // TB_IMPAGADOS gives 1 + 3 + 6 + 4 + 45 + 8 + 9 + 9 = 85, its date counting 8.
    for (const DbfColumn& c : columns) length += c.DiskWidth();
    return length;
}

// The pointer leads into this table's own vector, so it lasts only while the table lives and its
// columns are not changed.
const DbfColumn* TableDecl::Column(const std::string& name) const
{
    for (const DbfColumn& c : columns)
        if (sameText(c.name, name)) return &c;
    return nullptr;
}

const FieldObject* TableDecl::Field(const std::string& name) const
{
    for (const FieldObject& f : fields)
        if (sameText(f.fieldName, name)) return &f;
    return nullptr;
}

std::string TableDecl::ObjectName(const FieldObject& field) const { return component + field.fieldName; }

void DM_TABLASCreate()
{
    // The formats are set here once and never taken from the machine, so nothing else
    // can reset them during the run.
    platform::FormatSettings& f = platform::formatSettings();
    f.currencyString = "\x80";  // the euro sign, one ANSI character
    f.decimalSeparator = ',';
    f.thousandSeparator = '.';
    f.dateSeparator = '/';
    f.timeSeparator = ':';
    f.shortTimeFormat = "HH:mm:ss";
    f.longTimeFormat = "HH:mm:ss";
    f.shortDateFormat = kDateDisplayFormat;
    f.longDateFormat = "dddd dd of mmmm yyyy";
}

bool AjustarCreacionTablas(const std::string& dirRed) { return AllTrim(dirRed).empty(); }

std::string TablePath(const TableDecl& table, const std::string& dirDatos, int anoTrabajo)
{
    // With "D:/data" and 2010, TB_CAJA opens "D:/data/2010/datos_cd.dbf".
    if (table.folder == Folder::Year) return dirDatos + "/" + std::to_string(anoTrabajo) + "/" + table.file;
    return dirDatos + "/" + table.file;
}

Formats QuantityFormats(Quantity kind, const std::string& opcionesGenerales)
{
    // Option 7 sits at index 6. The length test comes first, so a shorter string means no
    // decimals; a lower-case 's' means the same.
    bool decimals = opcionesGenerales.size() >= 7 && opcionesGenerales[6] == 'S';
    switch (kind) {
    case Quantity::None: break;
    case Quantity::Short: return decimals ? Formats{"###0.00", "#,##0.00"} : Formats{"###0", "#,##0"};
    case Quantity::Long: return decimals ? Formats{"####0.00", "##,##0.00"} : Formats{"####0", "##,##0"};
    }
    return {};
}

// Only describes the open: it deletes no file and sets no component, which is left to whoever
// carries out the plan.
OpenPlan PlanOpen(const TableDecl& table, const TMenuSettings& settings)
{
    OpenPlan plan;
    // These tables leave createSwitchForAll empty, so opening one does not touch the switch of the
    // other components.
    if (table.alwaysCreate) {
        plan.createIfNotFound = true;
    } else {
        plan.createSwitchForAll = AjustarCreacionTablas(settings.DirRed());
        plan.createIfNotFound = *plan.createSwitchForAll;
    }
    // Read once, so the quantity fields of one table follow the same option string.
    std::string options = settings.OpcionesGenerales();
    for (const FieldObject& f : table.fields)
        if (f.quantity != Quantity::None) plan.formats.push_back({f.fieldName, QuantityFormats(f.quantity, options)});
    plan.deleteFilesFirst = table.freshAtOpen;
    plan.path = TablePath(table, settings.DirDatos(), settings.AnoTrabajo());
    return plan;
}

void DeleteTableFiles(const std::string& dbfPath)
{
    if (platform::fileExists(dbfPath)) platform::deleteFile(dbfPath);
    // The index goes with the table, since its tags describe the records just deleted.
    std::string mdx = engine::ChangeExtension(dbfPath, "mdx");
    if (platform::fileExists(mdx)) platform::deleteFile(mdx);
}

}  // namespace datamodel
