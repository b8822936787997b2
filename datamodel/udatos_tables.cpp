// The declarations of the module's table components: files, folders, settings, columns,
// field objects and index tags. Formats and key expressions are the tables' own texts,
// character for character; the views over a shared file are derived from the table that
// owns the file so their columns cannot drift apart.
#include "datamodel/udatos_schema.h"

namespace datamodel {
namespace {

using enum FieldClass;

// A setter handle for the field object just added to a table. It holds a reference into
// TableDecl::fields, and the next column() or calculated() may make that vector grow and move its
// elements, so a handle is good only within the statement that created it. The declarations below
// chain their setters at once and never keep one in a variable.
class FieldRef {
public:
    explicit FieldRef(FieldObject& f) : f_(f) {}
    // The setters return the handle by value, but the copy is bound to the same object, so a chain
    // such as column(...).display(...).edit(...).precision(9) writes to one FieldObject. They can
    // be chained in any order, and a setter called twice keeps the last value. The text goes in
    // unchecked, exactly as given.
    FieldRef display(const char* s)
    {
        f_.displayFormat = s;
        return *this;
    }
    FieldRef edit(const char* s)
    {
        f_.editFormat = s;
        return *this;
    }
    FieldRef mask(const char* s)
    {
        f_.editMask = s;
        return *this;
    }
    FieldRef precision(int p)
    {
        f_.precision = p;
        return *this;
    }
    // Replaces the size that column() took from the column width. BANCO in TB_CLIENTES is where it
    // is used: the column is 28 wide and its field object has size 23.
    FieldRef size(int s)
    {
        f_.size = s;
        return *this;
    }
    FieldRef required()
    {
        f_.required = true;
        return *this;
    }
    // Only marks the field; no format text is stored here. PlanOpen later asks QuantityFormats for
    // the pair that fits the option string of that moment, which is why the fields marked this way
    // carry no display() or edit() of their own.
    FieldRef quantity(Quantity q)
    {
        f_.quantity = q;
        return *this;
    }

private:
    FieldObject& f_;
};

// The same kind of handle for a tag, with the same lifetime rule: it refers into TableDecl::tags,
// which the next tag() may move. A tag on which neither setter is called is ascending and not
// unique.
class TagRef {
public:
    explicit TagRef(TagDecl& t) : t_(t) {}
    TagRef unique()
    {
        t_.unique = true;
        return *this;
    }
    TagRef descending()
    {
        t_.descending = true;
        return *this;
    }

private:
    TagDecl& t_;
};

// Each field object added to a table starts here, with the remaining members at their defaults:
// empty formats, visible, not required, no quantity mark. The name is kept exactly as spelt
// because ObjectName() joins it to the component: N_proveedor in TB_PAGOS becomes
// "TB_PAGOSN_proveedor", although Field() would find it in any case.
FieldObject fieldFor(const std::string& name, FieldClass cls, FieldKind kind, int size)
{
    FieldObject f;
    f.fieldName = name;
    f.fieldClass = cls;
    f.kind = kind;
    f.size = size;
    // The module's creation gives every date field the program's short date format.
    if (cls == TDvDateField) f.displayFormat = kDateDisplayFormat;
    return f;
}

// Collects one declaration in call order. The order of the column() calls is the column order of
// the file, and the order of the tag() calls is the order of IndexList(), so moving a line changes
// the table. calculated() belongs after the last column(), because TableDecl::fields keeps data
// fields first. The table functions return a copy of the table, so nothing refers to the builder
// once they end.
struct TableBuilder {
    TableDecl table;
    FieldObject unused;  // target of the setters for a column without field object

    TableBuilder(const char* component, const char* file, Folder folder)
    {
        table.component = component;
        table.file = file;
        table.folder = folder;
    }

    TagRef tag(const char* name, const char* key, const char* forCondition = "")
    {
        // The braces fill only name, key and condition; unique and descending stay false until the
        // handle sets them. An empty condition becomes the empty FOR line that IndexList() writes
        // for this tag.
        table.tags.push_back(TagDecl{name, key, forCondition});
        return TagRef(table.tags.back());
    }

    // Adds the column to the file layout and, unless the class is None, a data field object of the
    // same name. Both lists therefore follow the same order, but they can differ in length, so an
    // index into columns must not be used for fields.
    FieldRef column(const char* name, char type, int width, int decimals, FieldClass cls)
    {
        table.columns.push_back(DbfColumn{name, type, width, decimals});
        // The caller still gets a handle, so chained setters would compile; they would write to
        // the scratch object and leave the table as it is.
        if (cls == None) return FieldRef(unused);
        // Only text fields take a size from the width: a 'C' column of 50 gives 50, an 'N' column
        // of 6 gives 0.
        table.fields.push_back(fieldFor(name, cls, FieldKind::Data, cls == TStringField ? width : 0));
        return FieldRef(table.fields.back());
    }

    // Adds a field object with no column behind it. DbfFields(), RecordLength() and Column()
    // therefore know nothing of it, while Field() finds it. Text fields pass their own size, as
    // there is no width to take it from; the numeric ones leave it at 0. Its name is not bound by
    // the 10 characters a DBF column name may have, as DPROVEEDOR1 shows.
    FieldRef calculated(const char* name, FieldClass cls, int size = 0)
    {
        table.fields.push_back(fieldFor(name, cls, FieldKind::Calculated, size));
        return FieldRef(table.fields.back());
    }
};

// Field objects without formats for every column, the class following the column type;
// used by the second views.
std::vector<FieldObject> plainFieldObjects(const std::vector<DbfColumn>& columns)
{
    // The result keeps name, class, size and the date display format. Edit masks, number formats,
    // precision, the required flag and the quantity mark of the owning table are not carried over,
    // and neither are its calculated fields, since the input is the column list alone.
    std::vector<FieldObject> out;
    for (const DbfColumn& c : columns) {
        FieldClass cls = TStringField;
        switch (c.type) {
        // A number with decimals, such as 8,2, becomes TDvFloatField, and one without, such as
        // 6,0, becomes TDvIntegerField. That holds even where the owning table declares
        // TFloatField or TIntegerField, so the class of a field can differ between a table and its
        // second view.
        case 'N': cls = c.decimals > 0 ? TDvFloatField : TDvIntegerField; break;
        case 'D': cls = TDvDateField; break;
        case 'L': cls = TBooleanField; break;
        case 'M': cls = TMemoField; break;
        // 'C', and any letter not listed, keeps the text class set above.
        default: break;
        }
        out.push_back(fieldFor(c.name, cls, FieldKind::Data, cls == TStringField ? c.width : 0));
    }
    return out;
}

// --- Tables of the data folder and of the year folder ------------------------------------

TableDecl TB_FAMILIAS()
{
    // Tag keys are plain text: they spell columns in lower case here while the columns are in
    // upper case, and no code in this module compares the two. Renaming a column therefore means
    // changing the keys and conditions that use it by hand, in this table and in any view with its
    // own tag list.
    TableBuilder t("TB_FAMILIAS", "datos_f.dbf", Folder::Data);
    t.tag("DATOS_1", "codigo_f").unique();
    t.tag("DATOS_2", "familia");
    t.column("CODIGO_F", 'N', 3, 0, TIntegerField);
    t.column("FAMILIA", 'C', 50, 0, TStringField);
    return t.table;
}

// The customer file, and the source of TEMP_CLIENTES, which copies this declaration and then
// adjusts it. Columns added here reach the view by themselves, with a plain field object.
// Calculated fields, masks and number formats do not, because the view builds its field objects
// again from the columns.
TableDecl TB_CLIENTES()
{
    TableBuilder t("TB_CLIENTES", "datos_c.dbf", Folder::Data);
    // Must stay the first tag: TEMP_CLIENTES clears the unique flag of tags[0] by position, not by
    // name.
    t.tag("DATOS_C1", "codigo").unique();
    t.tag("DATOS_C2", "nombre");
    t.tag("DATOS_C3", "idem_ptos");
    t.column("CODIGO", 'N', 6, 0, TIntegerField);
    t.column("NOMBRE", 'C', 50, 0, TStringField);
    t.column("DPTO", 'C', 50, 0, TStringField);
    t.column("DOMICILIO", 'C', 50, 0, TStringField);
    t.column("TELEFONO", 'N', 9, 0, TIntegerField);
    t.column("FAX", 'N', 9, 0, TIntegerField);
    t.column("LOCALIDAD", 'C', 50, 0, TStringField);
    // The postal code is kept as a number, which loses a leading zero. The five '0' places put it
    // back on display: 8001 is shown as 08001. There is no edit format, so editing keeps the class
    // default.
    t.column("CODPOSTAL", 'N', 5, 0, TIntegerField).display("00000");
    t.column("PROVINCIA", 'C', 50, 0, TStringField);
    t.column("F_PAGO", 'N', 3, 0, TIntegerField).display("##0").edit("##0");
    t.column("TARIFA", 'N', 1, 0, TIntegerField);
    t.column("NIF", 'C', 13, 0, TStringField);
    t.column("DTO", 'N', 2, 0, TIntegerField);
    // The mask follows the VCL form of three parts: the pattern, then 1 to keep the slashes in the
    // text, then the character shown for an empty place, here a blank. The pattern is 10
    // characters long, as are the declared width and "dd/mm/yyyy"; on disk the date takes 8.
    t.column("ULT_COMPRA", 'D', 10, 0, TDvDateField).mask("99/99/9999;1; ");
    t.column("RECARGO", 'C', 1, 0, TStringField);
    t.column("EXCENTO", 'C', 1, 0, TStringField);
    // TEMP_CLIENTES narrows this column to 23, so the field objects of both components have the
    // same size.
    t.column("BANCO", 'C', 28, 0, TStringField).size(23);
    t.column("RUTA", 'C', 8, 0, TStringField);
    t.column("RUTA_1", 'L', 1, 0, TBooleanField);
    t.column("RUTA_2", 'L', 1, 0, TBooleanField);
    t.column("RUTA_3", 'L', 1, 0, TBooleanField);
    t.column("RUTA_4", 'L', 1, 0, TBooleanField);
    t.column("RUTA_5", 'L', 1, 0, TBooleanField);
    t.column("RUTA_6", 'L', 1, 0, TBooleanField);
    t.column("RUTA_7", 'L', 1, 0, TBooleanField);
    t.column("EMAIL", 'C', 60, 0, TStringField);
    t.column("WEB", 'C', 60, 0, TStringField);
    // A memo column holds only a reference of 10 characters to the text, which a dBASE table keeps
    // in a separate file. RecordLength() counts those 10 characters, not the length of the note.
    t.column("NOTAS", 'M', 10, 0, TMemoField);
    t.column("IDEM_PTOS", 'C', 13, 0, TStringField);
    t.column("PUNTOS", 'N', 7, 0, TDvIntegerField);
    // Size 50 matches the FPAGO column of TB_FPAGOS; the field of the same name in TB_PROVEEDORES
    // has size 20.
    t.calculated("D_FPAGO", TStringField, 50);
    return t.table;
}

// Shares many column names with TB_CLIENTES, but it is declared on its own: a change in one does
// not reach the other. The order differs too, as WEB comes before EMAIL here and after it there,
// so records of the two cannot be matched by position.
TableDecl TB_PROVEEDORES()
{
    TableBuilder t("TB_PROVEEDORES", "datos_p.dbf", Folder::Data);
    t.tag("DATOS_P1", "codigo").unique();
    t.tag("DATOS_P2", "nombre");
    t.column("CODIGO", 'N', 6, 0, TIntegerField);
    t.column("NOMBRE", 'C', 50, 0, TStringField);
    t.column("DPTO", 'C', 50, 0, TStringField);
    t.column("DOMICILIO", 'C', 50, 0, TStringField);
    t.column("TELEFONO", 'N', 9, 0, TIntegerField);
    t.column("FAX", 'N', 9, 0, TIntegerField);
    t.column("LOCALIDAD", 'C', 50, 0, TStringField);
    t.column("CODPOSTAL", 'N', 5, 0, TIntegerField).display("00000");
    t.column("PROVINCIA", 'C', 50, 0, TStringField);
    t.column("F_PAGO", 'N', 3, 0, TIntegerField);
    t.column("NIF", 'C', 13, 0, TStringField);
    t.column("ULT_COMPRA", 'D', 10, 0, TDvDateField).mask("99/99/9999;1; ");
    t.column("WEB", 'C', 60, 0, TStringField);
    t.column("EMAIL", 'C', 60, 0, TStringField);
    t.column("NOTAS", 'M', 10, 0, TMemoField);
    t.calculated("D_FPAGO", TStringField, 20);
    return t.table;
}

// The file name datos_fp.dbf is used twice in the module. This one lies in the data folder and is
// kept; TEMP_FP uses the same name in the year folder and is deleted before every open. Only the
// folder member keeps the two apart.
TableDecl TB_FPAGOS()
{
    TableBuilder t("TB_FPAGOS", "datos_fp.dbf", Folder::Data);
    t.tag("DATOS_FP1", "codigo").unique();
    t.tag("DATOS_FP2", "fpago");
    t.column("CODIGO", 'N', 3, 0, TIntegerField);
    t.column("FPAGO", 'C', 50, 0, TStringField);
    t.column("INCREMENTA", 'C', 1, 0, TStringField);
    return t.table;
}

// The article file, and the source of TEMP_ARTICULOS. Its columns reach that view by copying, but
// the view writes out its own tag list, so a tag added or changed here has to be considered there
// as well. STOCK_M, EXISTENCIA and STOCK_I have no format here, because PlanOpen supplies one for
// each open.
TableDecl TB_ARTICULOS()
{
    TableBuilder t("TB_ARTICULOS", "datos_a.dbf", Folder::Data);
    t.tag("DATOS_A1", "codigo").unique();
    t.tag("DATOS_A2", "descripcio");
    t.tag("DATOS_A3", "familia");
    t.tag("DATOS_A4", "referencia");
    // FAMILIA is a number, so str() turns it into text before the text column is added. STR()
    // aligns to the right, which keeps the families in numeric order: 2 comes before 10.
    t.tag("DATOS_A5", "str(familia) + referencia");
    t.tag("DATOS_A6", "ref_secun");
    t.tag("DATOS_A7", "d_fam");
    t.tag("DATOS_A8", "str(familia) + descripcio");
    t.tag("DATOS_A9", "iva");
    t.column("CODIGO", 'N', 6, 0, TIntegerField);
    // A text column of the same type and width as CODIGO in TB_REFERENCIA, whereas CODIGO just
    // above is a number.
    t.column("R_CODIGO", 'C', 6, 0, TStringField);
    t.column("REFERENCIA", 'C', 13, 0, TStringField);
    t.column("REF_SECUN", 'C', 13, 0, TStringField);
    t.column("DESCRIPCIO", 'C', 80, 0, TStringField);
    // Without a '0' place the pattern forces no digit, unlike the "##0" used for other three-digit
    // codes.
    t.column("FAMILIA", 'N', 3, 0, TIntegerField).display("###").edit("###");
    t.column("D_FAM", 'C', 50, 0, TStringField);
    t.column("IVA", 'N', 1, 0, TIntegerField).display("#").edit("#");
    // The width of a DBF number includes the decimal point: 10 with 3 decimals leaves 6 digits
    // before it, so the largest value is 999999.999. Those are 9 digits in all, the precision
    // given here. The edit pattern leaves out the grouping commas that the display pattern has.
    t.column("COSTO_EU", 'N', 10, 3, TFloatField).display("##,###,##0.000").edit("#######0.000").precision(9);
    t.column("COSTOI_EU", 'N', 10, 3, TDvFloatField).display("###,###,##0.000").edit("########0.000");
    t.column("PVP_EU", 'N', 10, 3, TDvFloatField).display("###,###,##0.000").edit("########0.000");
    t.column("PVP0_EU", 'N', 10, 3, TFloatField).display("##,###,##0.000").edit("#######0.000").precision(9);
    t.column("PVP1_EU", 'N', 10, 3, TFloatField).display("##,###,##0.000").edit("#######0.000").precision(9);
    t.column("PVP2_EU", 'N', 10, 3, TFloatField).display("##,###,##0.000").edit("#######0.000").precision(9);
    t.column("PVP3_EU", 'N', 10, 3, TFloatField).display("##,###,##0.000").edit("#######0.000").precision(9);
    t.column("PVP4_EU", 'N', 10, 3, TFloatField).display("##,###,##0.000").edit("#######0.000").precision(9);
    t.column("PVP5_EU", 'N', 10, 3, TFloatField).display("##,###,##0.000").edit("#######0.000").precision(9);
    t.column("PVPN1_EU", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("PVPN2_EU", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("PVPN3_EU", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("PVPN4_EU", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("PVPN5_EU", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    // Short gives "#,##0" on display, or "#,##0.00" when option 7 is "S". The column stores two
    // decimals either way; the option changes only what is shown and edited.
    t.column("STOCK_M", 'N', 8, 2, TFloatField).precision(7).quantity(Quantity::Short);
    // Long instead of Short, as for STOCK_I below, which gives one more digit place: "##,##0"
    // against "#,##0".
    t.column("EXISTENCIA", 'N', 8, 2, TFloatField).precision(8).quantity(Quantity::Long);
    t.column("STOCK_I", 'N', 8, 2, TFloatField).precision(8).quantity(Quantity::Long);
    t.column("PROVEEDOR", 'N', 6, 0, TDvIntegerField);
    t.column("PROVEEDOR1", 'N', 6, 0, TDvIntegerField);
    t.column("PROVEEDOR2", 'N', 6, 0, TDvIntegerField);
    t.column("ULT_C", 'D', 10, 0, TDvDateField).mask("99/99/9999;1; ");
    t.column("ULT_V", 'D', 10, 0, TDvDateField).mask("99/99/9999;1; ");
    t.column("TALLA", 'C', 7, 0, TStringField);
    t.column("COLOR", 'C', 15, 0, TStringField);
    t.column("MEDIDA", 'C', 1, 0, TStringField);
    t.column("TARA", 'N', 8, 3, TDvFloatField).display("###,##0.000").edit("#####0.000");
    t.column("ETIQUETA", 'C', 30, 0, TStringField);
    t.column("FOTO", 'C', 50, 0, TStringField);
    t.column("NOTAS", 'M', 10, 0, TMemoField);
    t.column("OF_INICIO", 'D', 10, 0, TDvDateField).mask("99/99/9999;1; ");
    t.column("OF_FINAL", 'D', 10, 0, TDvDateField).mask("99/99/9999;1; ");
    t.column("OF_PVP", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("OF_PVPI", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("TIPO", 'C', 3, 0, TStringField);
    t.column("COMISION", 'N', 2, 0, TDvIntegerField);
    t.column("CT_1", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("CT_1I", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("CT_2", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("CT_2I", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("CT_3", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("CT_3I", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("ACT_STOCK", 'C', 1, 0, TStringField);
    t.column("DISENO", 'C', 2, 0, TStringField);
    // From here on the fields exist only in the component. Lower-case names such as valor_eu and
    // margen are kept, because they become part of the object name.
    t.calculated("valor_eu", TFloatField).display("##,###,##0.00").edit("##,###,##0.00");
    t.calculated("D_FAMILIA", TStringField, 50);
    t.calculated("margen", TFloatField).display("##0").edit("##0");
    t.calculated("VALOR_V_EU", TFloatField).display("##,###,##0.00").edit("##,###,##0.00");
    // The calculated names follow the three supplier columns in order: DPROVEEDOR, DPROVEEDOR1 and
    // DPROVEEDOR2. TEMP_ARTICULOS has another set, D_PROVEEDOR1 to D_PROVEEDOR3, so code written
    // for one component does not find the fields of the other.
    t.calculated("DPROVEEDOR", TStringField, 50);
    t.calculated("DPROVEEDOR1", TStringField, 50);
    t.calculated("DPROVEEDOR2", TStringField, 50);
    t.calculated("D_MEDIDA", TStringField, 30);
    return t.table;
}

// The types differ from TB_ARTICULOS although the names match: CODIGO is text of 6 here and a
// number there, and FAMILIA is text of 50 here and a number of 3 there. A value taken from one
// table to the other has to be converted.
TableDecl TB_REFERENCIA()
{
    TableBuilder t("TB_REFERENCIA", "datos_r.dbf", Folder::Data);
    // Both columns are text, so they join without str() into a key of 6 + 13 = 19 characters.
    // Uniqueness applies to the pair, so one code can have several references. TEMP_REFERENCIA
    // clears the flag of tags[0], so this tag must stay first.
    t.tag("DATOS_1", "codigo+referencia").unique();
    t.tag("DATOS_2", "referencia");
    t.tag("DATOS_3", "descripcio");
    t.tag("DATOS_4", "codigo");
    t.tag("DATOS_5", "familia");
    t.column("CODIGO", 'C', 6, 0, TStringField);
    t.column("REFERENCIA", 'C', 13, 0, TStringField);
    t.column("DESCRIPCIO", 'C', 80, 0, TStringField);
    t.column("FAMILIA", 'C', 50, 0, TStringField);
    t.column("TALLA", 'C', 7, 0, TStringField);
    t.column("COLOR", 'C', 15, 0, TStringField);
    return t.table;
}

// One wide record type keyed by a text of four characters. It holds tax rates, counters, company
// data and two numbered series of 20 columns each. The series are written out one by one, so their
// order and spelling here are what any code that builds a column name from a number has to match.
TableDecl TB_CONTROL()
{
    TableBuilder t("TB_CONTROL", "control.dbf", Folder::Data);
    t.tag("CONTROL_1", "referencia").unique();
    t.column("REFERENCIA", 'C', 4, 0, TStringField);
    // Width 5 with 2 decimals leaves two digits before the point, so the largest rate that fits is
    // 99.99.
    t.column("IVA1", 'N', 5, 2, TDvFloatField).display("#0.00").edit("#0.00");
    t.column("IVA2", 'N', 5, 2, TDvFloatField).display("#0.00").edit("#0.00");
    t.column("IVA3", 'N', 5, 2, TDvFloatField).display("#0.00").edit("#0.00");
    t.column("IVA4", 'N', 5, 2, TDvFloatField).display("#0.0").edit("#0.00");
    t.column("REQ1", 'N', 5, 2, TDvFloatField).display("#0.00").edit("#0.00");
    t.column("REQ2", 'N', 5, 2, TDvFloatField).display("#0.00").edit("#0.00");
    t.column("REQ3", 'N', 5, 2, TDvFloatField).display("#0.00").edit("#0.00");
    t.column("REQ4", 'N', 5, 2, TDvFloatField).display("#0.00").edit("#0.00");
    t.column("N_CONTADO", 'N', 8, 0, TDvIntegerField).display("###,##0").edit("#####0");
    t.column("N_CREDITO", 'N', 8, 0, TDvIntegerField).display("###,##0").edit("#####0");
    t.column("N_PRESUP", 'N', 8, 0, TDvIntegerField).display("###,##0").edit("#####0");
    t.column("N_PEDIDO", 'N', 8, 0, TDvIntegerField);
    t.column("N_PEDIDOC", 'N', 10, 0, TDvIntegerField);
    t.column("N_FACT_CO", 'N', 8, 0, TDvIntegerField).display("###,##0").edit("#####0");
    t.column("N_FACT_CR", 'N', 8, 0, TDvIntegerField).display("###,##0").edit("#####0");
    t.column("N_FAMILIAS", 'N', 3, 0, TDvIntegerField).display("##0").edit("##0");
    t.column("N_CLIENTES", 'N', 6, 0, TDvIntegerField).display("###,##0").edit("#####0");
    t.column("N_PROVEEDO", 'N', 6, 0, TDvIntegerField).display("###,##0").edit("#####0");
    t.column("N_FPAGO", 'N', 3, 0, TDvIntegerField).display("##0").edit("##0");
    t.column("N_ARTICULO", 'N', 6, 0, TDvIntegerField).display("###,##0").edit("#####0");
    t.column("EMPRESA", 'C', 40, 0, TStringField);
    t.column("DOMICILIO", 'C', 40, 0, TStringField);
    t.column("POBLACION", 'C', 40, 0, TStringField);
    t.column("COD_POSTAL", 'N', 5, 0, TDvIntegerField);
    t.column("PROVINCIA", 'C', 30, 0, TStringField);
    t.column("TELEFONO", 'N', 9, 0, TDvIntegerField);
    t.column("FAX", 'N', 9, 0, TDvIntegerField);
    t.column("CIF", 'C', 13, 0, TStringField);
    t.column("ACCESO", 'C', 10, 0, TStringField);
    t.column("NIVEL", 'N', 1, 0, TDvIntegerField);
    t.column("MODO", 'C', 1, 0, TStringField);
    t.column("FACT_1", 'C', 100, 0, TStringField);
    t.column("FACT_2", 'C', 100, 0, TStringField);
    // This series is numbered without a leading zero, EMP1 to EMP20, unlike ACCESO01 to ACCESO20
    // below. A name built from a counter needs padding for one series and not for the other.
    t.column("EMP1", 'C', 25, 0, TStringField);
    t.column("EMP2", 'C', 25, 0, TStringField);
    t.column("EMP3", 'C', 25, 0, TStringField);
    t.column("EMP4", 'C', 25, 0, TStringField);
    t.column("EMP5", 'C', 25, 0, TStringField);
    t.column("EMP6", 'C', 25, 0, TStringField);
    t.column("EMP7", 'C', 25, 0, TStringField);
    t.column("EMP8", 'C', 25, 0, TStringField);
    t.column("EMP9", 'C', 25, 0, TStringField);
    t.column("EMP10", 'C', 25, 0, TStringField);
    t.column("EMP11", 'C', 25, 0, TStringField);
    t.column("EMP12", 'C', 25, 0, TStringField);
    t.column("EMP13", 'C', 25, 0, TStringField);
    t.column("EMP14", 'C', 25, 0, TStringField);
    t.column("EMP15", 'C', 25, 0, TStringField);
    t.column("EMP16", 'C', 25, 0, TStringField);
    t.column("EMP17", 'C', 25, 0, TStringField);
    t.column("EMP18", 'C', 25, 0, TStringField);
    t.column("EMP19", 'C', 25, 0, TStringField);
    t.column("EMP20", 'C', 25, 0, TStringField);
    // ACCESO, without a number, is a separate column further up and not part of this series.
    t.column("ACCESO01", 'C', 10, 0, TStringField);
    t.column("ACCESO02", 'C', 10, 0, TStringField);
    t.column("ACCESO03", 'C', 10, 0, TStringField);
    t.column("ACCESO04", 'C', 10, 0, TStringField);
    t.column("ACCESO05", 'C', 10, 0, TStringField);
    t.column("ACCESO06", 'C', 10, 0, TStringField);
    t.column("ACCESO07", 'C', 10, 0, TStringField);
    t.column("ACCESO08", 'C', 10, 0, TStringField);
    t.column("ACCESO09", 'C', 10, 0, TStringField);
    t.column("ACCESO10", 'C', 10, 0, TStringField);
    t.column("ACCESO11", 'C', 10, 0, TStringField);
    t.column("ACCESO12", 'C', 10, 0, TStringField);
    t.column("ACCESO13", 'C', 10, 0, TStringField);
    t.column("ACCESO14", 'C', 10, 0, TStringField);
    t.column("ACCESO15", 'C', 10, 0, TStringField);
    t.column("ACCESO16", 'C', 10, 0, TStringField);
    t.column("ACCESO17", 'C', 10, 0, TStringField);
    t.column("ACCESO18", 'C', 10, 0, TStringField);
    t.column("ACCESO19", 'C', 10, 0, TStringField);
    t.column("ACCESO20", 'C', 10, 0, TStringField);
    t.column("PUNTOS", 'C', 1, 0, TStringField);
    t.column("C_PUNTOS", 'N', 2, 0, TDvIntegerField).display("##0");
    t.column("C_EUROS", 'N', 6, 2, TDvFloatField).display("##0.00");
    t.column("SERIE_FA", 'C', 2, 0, TStringField);
    t.column("SERIE_FS", 'C', 2, 0, TStringField);
    return t.table;
}

// One record takes 247 bytes: the deleted flag, 1 and 2 for the first two columns, eleven columns
// of 13, and 100 for UBICACION. The account columns are text, so leading zeros survive and no
// str() would be needed to use them in a key.
TableDecl TB_CONTABLE()
{
    TableBuilder t("TB_CONTABLE", "datos_sp.dbf", Folder::Data);
    t.tag("CONTABLE_1", "referencia").unique();
    t.column("REFERENCIA", 'C', 1, 0, TStringField);
    t.column("DIGITOS", 'C', 2, 0, TStringField);
    t.column("CTA_CTDO", 'C', 13, 0, TStringField);
    t.column("CTA_CDTO", 'C', 13, 0, TStringField);
    t.column("CTA_IVA1", 'C', 13, 0, TStringField);
    t.column("CTA_IVA2", 'C', 13, 0, TStringField);
    t.column("CTA_IVA3", 'C', 13, 0, TStringField);
    t.column("CTA_IVA4", 'C', 13, 0, TStringField);
    t.column("CTA_REQ1", 'C', 13, 0, TStringField);
    t.column("CTA_REQ2", 'C', 13, 0, TStringField);
    t.column("CTA_REQ3", 'C', 13, 0, TStringField);
    t.column("CTA_REQ4", 'C', 13, 0, TStringField);
    t.column("CTA_CAJA", 'C', 13, 0, TStringField);
    t.column("UBICACION", 'C', 100, 0, TStringField);
    return t.table;
}

// Because createIndex is Always, the tags are part of each open and not only of the first
// creation, so a change to a key here reaches existing files as well. None of the tags is unique,
// so records with equal keys can stand side by side.
TableDecl TB_IMPAGADOS()
{
    TableBuilder t("TB_IMPAGADOS", "datos_i.dbf", Folder::Data);
    t.table.createIndex = CreateIndex::Always;  // rebuilt at open unless another terminal uses it today
    // All three columns are text and join into a key of 3 + 4 + 6 = 13 characters: type first,
    // then year, then number.
    t.tag("DATOS_1", "TIPO+ano+n_albaran");
    t.tag("DATOS_2", "cliente");
    t.tag("DATOS_3", "fecha");
    // N_ALBARAN is text and would sort "10" before "9"; VAL() gives an order by number.
    t.tag("DATOS_4", "VAL(n_albaran)");
    t.column("TIPO", 'C', 3, 0, TStringField);
    t.column("N_ALBARAN", 'C', 6, 0, TStringField);
    t.column("ANO", 'C', 4, 0, TStringField);
    t.column("CLIENTE", 'C', 45, 0, TStringField);
    t.column("FECHA", 'D', 10, 0, TDvDateField).mask("99/99/9999;1; ");
    t.column("PTE_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("TOTAL_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    return t.table;
}

// Has the columns of TB_IMPAGADOS and three more: FECHA_C, FPAGO and INCREMENTA. FECHA_C stands in
// the middle, before CLIENTE, so from there on the positions no longer agree and a record has to
// be moved from one table to the other by column name.
TableDecl TB_PAGADOS()
{
    TableBuilder t("TB_PAGADOS", "datos_ip.dbf", Folder::Data);
    t.table.createIndex = CreateIndex::Always;
    t.tag("DATOS_1", "TIPO+ano+n_albaran");
    t.tag("DATOS_2", "cliente");
    t.tag("DATOS_3", "fecha");
    // Listed fourth in spite of its name. IndexList() writes the tags in this order, so code that
    // picks a tag by position sees DATOS_0 after DATOS_3.
    t.tag("DATOS_0", "fecha_c");
    t.tag("DATOS_4", "VAL(n_albaran)");
    t.column("TIPO", 'C', 3, 0, TStringField);
    t.column("N_ALBARAN", 'C', 6, 0, TStringField);
    t.column("ANO", 'C', 4, 0, TStringField);
    t.column("FECHA_C", 'D', 10, 0, TDvDateField).mask("99/99/9999;1; ");
    t.column("CLIENTE", 'C', 45, 0, TStringField);
    t.column("FECHA", 'D', 10, 0, TDvDateField).mask("99/99/9999;1; ");
    t.column("PTE_EU", 'N', 9, 2, TDvFloatField);
    t.column("TOTAL_EU", 'N', 9, 2, TDvFloatField);
    t.column("FPAGO", 'N', 3, 0, TDvIntegerField);
    t.column("INCREMENTA", 'C', 1, 0, TStringField);
    return t.table;
}

// The columns both kinds of sale header share, from the operator to the payment flags.
void saleHeaderColumns(TableBuilder& t)
{
    // Adds 30 columns at the point where it is called, so the caller decides their place in the
    // file: after its own first columns and before its calculated fields. The builder is passed by
    // reference because the columns have to land in the caller's table. A change here alters the
    // layout of both sale headers at once.
    t.column("OPERADOR", 'N', 2, 0, TIntegerField);
    t.column("FECHA", 'D', 10, 0, TDvDateField).mask("99/99/9999;1; ");
    t.column("HORA", 'C', 8, 0, TStringField);
    t.column("FPAGO", 'N', 3, 0, TIntegerField).display("##0").edit("##0");
    // A number of 3 in the sale headers, while the invoice tables have a date column of the same
    // name. The two must not be mixed up when a sale is read together with its invoice.
    t.column("FCOBRO", 'N', 3, 0, TDvIntegerField).display("##0").edit("##0");
    t.column("FCOBRO1", 'N', 3, 0, TDvIntegerField);
    t.column("ENTREGA", 'N', 9, 2, TDvFloatField).display("#####0.00").edit("#####0.00");
    t.column("ENTREGA1", 'N', 9, 2, TDvFloatField).display("#####0.00").edit("#####0.00");
    t.column("NETO1_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("NETO2_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("NETO3_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("NETO4_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    // The two kinds of column alternate: IVA1 has 5 places with 2 decimals, and IVA1_EU has 9 with
    // 2 decimals and the format of an amount. The same pair repeats up to IVA4.
    t.column("IVA1", 'N', 5, 2, TDvFloatField);
    t.column("IVA1_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("IVA2", 'N', 5, 2, TDvFloatField);
    t.column("IVA2_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("IVA3", 'N', 5, 2, TDvFloatField);
    t.column("IVA3_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("IVA4", 'N', 5, 2, TDvFloatField);
    t.column("IVA4_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("DTO", 'N', 2, 0, TIntegerField).display("#0").edit("#0");
    t.column("IMP_DTO", 'N', 9, 2, TDvFloatField).display("##,###,##0.00").edit("#######0.00");
    t.column("TTBASE_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("TOTAL_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("FACTURA", 'C', 8, 0, TStringField);
    t.column("FACTURADO", 'C', 1, 0, TStringField);
    t.column("SITUACION", 'C', 1, 0, TStringField);
    // The column is in the file and in DbfFields(), and tags of both headers use it, but Field()
    // returns nullptr for it.
    t.column("N_ALBARANB", 'N', 6, 0, None);  // forms that need it use their own component
    t.column("INCREMENTA", 'C', 1, 0, TStringField);
    t.column("INCREMENT1", 'C', 1, 0, TStringField);
}

// The key number is stored twice, as the number N_ALBARAN and as the text C_ALBARAN of the same
// width. The detail table TB_CTDO_DET has N_ALBARAN as text, so it is C_ALBARAN that has the same
// type there. CLIENTE is a text of 50 here, where TB_CDTO_CAB has a number.
TableDecl TB_CTDO_CAB()
{
    TableBuilder t("TB_CTDO_CAB", "datos_cc.dbf", Folder::Year);
    // VAL() gives 0 for a blank text, so records whose C_ALBARAN is empty or not a positive number
    // are left out of this tag. Code that goes through DATOS_1 does not meet them; the order by
    // fecha still includes them.
    t.tag("DATOS_1", "n_albaran", "VAL(C_ALBARAN) > 0");
    t.tag("DATOS_2", "fecha");
    t.tag("DATOS_3", "n_albaranb", "n_albaranb > 0");
    t.tag("DATOS_4", "factura");
    // Turned into text by STR(), so a search on this tag needs the number in the same
    // right-aligned text form.
    t.tag("DATOS_5", "STR(fcobro)");
    t.column("N_ALBARAN", 'N', 6, 0, TIntegerField);
    t.column("C_ALBARAN", 'C', 6, 0, TStringField);
    t.column("CLIENTE", 'C', 50, 0, TStringField);
    // Comes after the table's own three columns and before the calculated field, which keeps data
    // fields ahead of calculated ones.
    saleHeaderColumns(t);
    t.calculated("D_FPAGO", TStringField, 50);
    return t.table;
}

// TB_CDTO_DET has the same columns with the same widths, 215 bytes per record, but in another
// order: FAMILIA and REFERENCIA change places, and so do PVP and PVPN. Lines of the two tables
// therefore match by name and not by position.
TableDecl TB_CTDO_DET()
{
    TableBuilder t("TB_CTDO_DET", "datos_cl.dbf", Folder::Year);
    t.tag("DATOS_1", "n_albaran+str(n_linea)", "VAL(n_albaran) >0").descending();
    t.tag("DATOS_2", "familia");
    t.tag("DATOS_3", "fecha");
    t.column("N_ALBARAN", 'C', 6, 0, TStringField);
    t.column("N_LINEA", 'N', 4, 0, TIntegerField);
    t.column("FECHA", 'D', 10, 0, TDvDateField).mask("99/99/9999;1; ");
    t.column("CODIGO", 'N', 6, 0, TIntegerField);
    t.column("FAMILIA", 'N', 3, 0, TDvIntegerField);
    // The one field in the module marked as required; the same column in the other detail tables
    // is not.
    t.column("REFERENCIA", 'C', 13, 0, TStringField).required();
    t.column("DESCRIPCIO", 'C', 80, 0, TStringField);
    t.column("CANTIDAD", 'N', 7, 2, TFloatField).precision(7).quantity(Quantity::Short);
    t.column("T_IVA", 'N', 1, 0, TIntegerField);
    t.column("IVA", 'N', 5, 2, TDvFloatField);
    t.column("DTO", 'N', 3, 0, TDvIntegerField);
    t.column("DTO_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("COSTO", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("COSTON", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("PVP", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("PVPN", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    // Width 11 leaves 8 digits before the point, two more than the 9,2 amounts of the header.
    t.column("IMPORTE", 'N', 11, 2, TDvFloatField).display("##,###,##0.00").edit("#######0.00");
    t.column("IMPORTEN", 'N', 11, 2, TDvFloatField).display("##,###,##0.00").edit("#######0.00");
    t.column("OFERTA", 'C', 1, 0, TStringField);
    t.column("C_ALBARAN", 'C', 6, 0, TStringField);
    return t.table;
}

// Unlike TB_CTDO_CAB, the customer is a number here, with C_CLIENTE as its text form and NOMBRE
// stored in the record. Those two extra columns come before the shared part, so the shared columns
// start at the sixth place here and at the fourth there.
TableDecl TB_CDTO_CAB()
{
    TableBuilder t("TB_CDTO_CAB", "datos_dc.dbf", Folder::Year);
    t.tag("DATOS_1", "n_albaran", "VAL(c_albaran)>0");
    t.tag("DATOS_2", "fecha");
    t.tag("DATOS_3", "cliente");
    // Zero means the record has no such number: the condition keeps those records out of the tag,
    // as DATOS_3 does in TB_CTDO_CAB.
    t.tag("DATOS_4", "n_albaranb", "n_albaranb>0");
    t.tag("DATOS_5", "factura");
    t.tag("DATOS_6", "nombre");
    t.tag("DATOS_7", "fecha+fcobro");
    t.column("N_ALBARAN", 'N', 6, 0, TIntegerField);
    t.column("C_ALBARAN", 'C', 6, 0, TStringField);
    t.column("CLIENTE", 'N', 6, 0, TIntegerField);
    t.column("C_CLIENTE", 'C', 6, 0, TStringField);
    t.column("NOMBRE", 'C', 50, 0, TStringField);
    saleHeaderColumns(t);
    // The calculated fields stand beside stored columns with similar names. NOMBRE is in the file
    // and D_NOMBRE is not; DTO is in the file and DTO_CLI is not. Only the stored ones can be used
    // in a tag key.
    t.calculated("CIF", TStringField, 13);
    t.calculated("DOMICILIO", TStringField, 50);
    t.calculated("TARIFA", TIntegerField);
    t.calculated("DTO_CLI", TIntegerField);
    t.calculated("exento", TStringField, 1);
    t.calculated("D_NOMBRE", TStringField, 50);
    t.calculated("D_FPAGO", TStringField, 50);
    t.calculated("D_PUNTOS", TIntegerField);
    return t.table;
}

// The formats are set apart from TB_CTDO_DET: the edit patterns group the thousands as the display
// patterns do, the date has no edit mask, and IMPORTEN keeps the class defaults. A format change
// in one detail table does not carry over to the other.
TableDecl TB_CDTO_DET()
{
    TableBuilder t("TB_CDTO_DET", "datos_dl.dbf", Folder::Year);
    t.tag("DATOS_1", "n_albaran+str(n_linea)", "VAL(n_albaran) >0").descending();
    t.tag("DATOS_2", "familia");
    t.tag("DATOS_3", "fecha");
    t.column("N_ALBARAN", 'C', 6, 0, TStringField);
    t.column("N_LINEA", 'N', 4, 0, TIntegerField);
    t.column("FECHA", 'D', 10, 0, TDvDateField);
    t.column("CODIGO", 'N', 6, 0, TIntegerField);
    t.column("REFERENCIA", 'C', 13, 0, TStringField);
    t.column("FAMILIA", 'N', 3, 0, TDvIntegerField);
    t.column("DESCRIPCIO", 'C', 80, 0, TStringField);
    t.column("CANTIDAD", 'N', 7, 2, TFloatField).precision(7).quantity(Quantity::Short);
    t.column("T_IVA", 'N', 1, 0, TIntegerField);
    t.column("IVA", 'N', 5, 2, TDvFloatField);
    t.column("DTO", 'N', 3, 0, TDvIntegerField);
    t.column("DTO_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("COSTO", 'N', 10, 3, TDvFloatField).display("###,###,##0.000").edit("###,###,##0.000");
    t.column("COSTON", 'N', 10, 3, TDvFloatField).display("###,###,##0.000").edit("###,###,##0.000");
    t.column("PVPN", 'N', 10, 3, TDvFloatField).display("###,###,##0.000").edit("###,###,##0.000");
    t.column("PVP", 'N', 10, 3, TDvFloatField).display("###,###,##0.000").edit("###,###,##0.000");
    t.column("IMPORTE", 'N', 11, 2, TDvFloatField).display("###,###,##0.00").edit("###,###,##0.00");
    t.column("IMPORTEN", 'N', 11, 2, TDvFloatField);
    t.column("OFERTA", 'C', 1, 0, TStringField);
    t.column("C_ALBARAN", 'C', 6, 0, TStringField);
    return t.table;
}

// TP_COMPRAS_CAB is derived from this declaration and copies columns and tags as they stand. The
// document number is a text of 15, against 6 in the sales tables, and the key of the unique tag is
// that number alone, without the supplier.
TableDecl TB_COMPRAS_CAB()
{
    TableBuilder t("TB_COMPRAS_CAB", "datos_pc.dbf", Folder::Year);
    t.tag("DATOS_1", "n_albaran").unique();
    // Uses the text form of the supplier, so a search needs text; PROVEEDOR holds the number
    // itself, and no tag covers it.
    t.tag("DATOS_2", "c_proveedo");
    t.tag("DATOS_3", "fecha");
    t.column("N_ALBARAN", 'C', 15, 0, TStringField);
    t.column("FECHA", 'D', 10, 0, TDvDateField).mask("99/99/9999;1; ");
    t.column("PROVEEDOR", 'N', 6, 0, TIntegerField);
    t.column("C_PROVEEDO", 'C', 6, 0, TStringField);
    t.calculated("CIF", TStringField, 13);
    t.calculated("NOMBRE", TStringField, 50);
    return t.table;
}

// The line number is called LINEA here, while the other detail tables use N_LINEA, and DATOS_1 has
// no condition, so blank document numbers are indexed too. The document number is 15 wide, as in
// TB_COMPRAS_CAB, so the two columns compare directly.
TableDecl TB_COMPRAS_DET()
{
    TableBuilder t("TB_COMPRAS_DET", "datos_pd.dbf", Folder::Year);
    t.tag("DATOS_1", "N_ALBARAN+STR(LINEA)").descending();
    t.tag("DATOS_2", "familia");
    t.column("N_ALBARAN", 'C', 15, 0, TStringField);
    t.column("LINEA", 'N', 4, 0, TIntegerField);
    t.column("CODIGO", 'N', 6, 0, TIntegerField);
    t.column("FAMILIA", 'N', 3, 0, TDvIntegerField);
    t.column("REFERENCIA", 'C', 13, 0, TStringField);
    t.column("DESCRIPCIO", 'C', 80, 0, TStringField);
    t.column("IVA", 'N', 1, 0, TDvIntegerField);
    t.column("CANTIDAD", 'N', 7, 2, TFloatField).precision(7).quantity(Quantity::Short);
    t.column("COSTO_EU", 'N', 10, 3, TFloatField).display("##,###,##0.000").edit("#######0.000").precision(9);
    t.column("COSTOI_EU", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("VENTAO_EU", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("VENTAF_EU", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("VENTAFI_EU", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    // Not in the file, and longer than the 10 characters a column name may have. It passes no
    // size, since size applies to text fields only, and sets no precision, so the class default
    // stays.
    t.calculated("costo_tt_eu", TFloatField).display("##,###,##0.000").edit("#######0.000");
    return t.table;
}

// For each of four slots the record holds a net amount, and further on a rate and amount for IVA
// and for REQ. The amounts are 9,2, but TOTAL_EU is 11,2 with precision 11. Several amounts have a
// display format only, so their edit format stays empty and the component uses its default.
TableDecl TB_FAC_CTDO()
{
    TableBuilder t("TB_FAC_CTDO", "datos_fc.dbf", Folder::Year);
    t.tag("DATOS_1", "factura").unique();
    t.tag("DATOS_2", "cliente");
    t.tag("DATOS_3", "d_cliente");
    t.tag("DATOS_4", "fecha");
    // Kept both as a number and, in C_FACTURA, as text of the same width. The sale headers hold
    // FACTURA as a text of 8, so C_FACTURA is the one with their type.
    t.column("FACTURA", 'N', 8, 0, TIntegerField);
    t.column("C_FACTURA", 'C', 8, 0, TStringField);
    t.column("CLIENTE", 'N', 6, 0, TIntegerField);
    t.column("D_CLIENTE", 'C', 50, 0, TStringField);
    t.column("FECHA", 'D', 10, 0, TDvDateField).mask("99/99/9999;1; ");
    t.column("NETO1_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").precision(9);
    t.column("NETO2_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").precision(9);
    t.column("NETO3_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").precision(9);
    t.column("NETO4_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").precision(9);
    t.column("DTO", 'N', 2, 0, TIntegerField);
    t.column("IMPORTE_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").precision(9);
    t.column("IVA1", 'N', 5, 2, TDvFloatField);
    t.column("IVA1_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").precision(9);
    t.column("REQ1", 'N', 5, 2, TDvFloatField);
    t.column("REQ1_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("IVA2", 'N', 5, 2, TDvFloatField);
    t.column("IVA2_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").precision(9);
    t.column("REQ2", 'N', 5, 2, TDvFloatField);
    t.column("REQ2_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("IVA3", 'N', 5, 2, TDvFloatField);
    t.column("IVA3_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").precision(9);
    t.column("REQ3", 'N', 5, 2, TDvFloatField);
    t.column("REQ3_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("IVA4", 'N', 5, 2, TDvFloatField);
    t.column("IVA4_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").precision(9);
    t.column("REQ4", 'N', 5, 2, TDvFloatField);
    t.column("REQ4_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("TOTAL_EU", 'N', 11, 2, TFloatField).display("##,###,##0.00").precision(11);
    t.column("SITUACION", 'C', 1, 0, TStringField);
    t.column("PAGADA", 'L', 1, 0, TBooleanField);
    // A date, although the sale headers use the same name for a number of 3.
    t.column("FCOBRO", 'D', 10, 0, TDvDateField);
    t.column("FPAGO", 'N', 3, 0, TDvIntegerField);
    t.column("OBSERV", 'M', 10, 0, TMemoField);
    t.calculated("NOMBRE", TStringField, 50);
    t.calculated("CIF", TStringField, 13);
    t.calculated("DFPAGO", TStringField, 50);
    t.calculated("D_CUENTA", TStringField, 30);
    return t.table;
}

// Close to TB_FAC_CTDO but not the same layout: C_CLIENTE is added after CLIENTE, and FCOBRO comes
// before PAGADA instead of after it. Code that serves both tables has to go by column name. Most
// of the amounts here also have a grouped edit pattern, where the other table sets none.
TableDecl TB_FAC_CDTO()
{
    TableBuilder t("TB_FAC_CDTO", "datos_fd.dbf", Folder::Year);
    t.tag("DATOS_1", "factura").unique();
    t.tag("DATOS_2", "cliente");
    t.tag("DATOS_3", "d_cliente");
    t.tag("DATOS_4", "fecha");
    t.column("FACTURA", 'N', 8, 0, TIntegerField);
    t.column("C_FACTURA", 'C', 8, 0, TStringField);
    t.column("CLIENTE", 'N', 6, 0, TIntegerField);
    t.column("C_CLIENTE", 'C', 6, 0, TStringField);
    t.column("D_CLIENTE", 'C', 50, 0, TStringField);
    t.column("FECHA", 'D', 10, 0, TDvDateField).mask("99/99/9999;1; ");
    t.column("NETO1_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("##,###,##0.00").precision(9);
    t.column("NETO2_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("##,###,##0.00").precision(9);
    t.column("NETO3_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("##,###,##0.00").precision(9);
    t.column("NETO4_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("##,###,##0.00").precision(9);
    t.column("DTO", 'N', 2, 0, TIntegerField);
    t.column("IMPORTE_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("##,###,##0.00").precision(9);
    t.column("IVA1", 'N', 5, 2, TDvFloatField);
    t.column("IVA1_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("##,###,##0.00").precision(9);
    t.column("REQ1", 'N', 5, 2, TDvFloatField);
    t.column("REQ1_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("IVA2", 'N', 5, 2, TDvFloatField);
    t.column("IVA2_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("##,###,##0.00").precision(9);
    t.column("REQ2", 'N', 5, 2, TDvFloatField);
    t.column("REQ2_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("IVA3", 'N', 5, 2, TDvFloatField);
    t.column("IVA3_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("##,###,##0.00").precision(9);
    t.column("REQ3", 'N', 5, 2, TDvFloatField);
    t.column("REQ3_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("IVA4", 'N', 5, 2, TDvFloatField);
    t.column("IVA4_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("##,###,##0.00").precision(9);
    t.column("REQ4", 'N', 5, 2, TDvFloatField);
    t.column("REQ4_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("TOTAL_EU", 'N', 11, 2, TFloatField).display("##,###,##0.00").edit("##,###,##0.00").precision(11);
    t.column("SITUACION", 'C', 1, 0, TStringField);
    t.column("FCOBRO", 'D', 10, 0, TDvDateField);
    t.column("PAGADA", 'L', 1, 0, TBooleanField);
    t.column("FPAGO", 'N', 3, 0, TDvIntegerField);
    t.column("OBSERV", 'M', 10, 0, TMemoField);
    t.calculated("CIF", TStringField, 13);
    t.calculated("NOMBRE", TStringField, 50);
    t.calculated("DFPAGO", TStringField, 50);
    // Spelt with a small d, unlike D_CUENTA in TB_FAC_CTDO. Field() ignores the difference, but
    // ObjectName() does not: it gives "TB_FAC_CDTOd_CUENTA".
    t.calculated("d_CUENTA", TStringField, 30);
    return t.table;
}

// Declares its header columns itself instead of calling saleHeaderColumns, so changes to the
// shared part do not reach it. N_ALBARANB has a field object here, and DATOS_4 indexes it without
// a condition, so records where it is zero are in that tag too.
TableDecl TB_PRE_CAB()
{
    TableBuilder t("TB_PRE_CAB", "datos_tc.dbf", Folder::Year);
    // Unique and conditional together: uniqueness concerns only the records that meet the
    // condition, so any number of records with a blank C_ALBARAN can exist outside this tag.
    t.tag("DATOS_1", "n_albaran", "VAL(c_albaran)>0").unique();
    t.tag("DATOS_2", "fecha");
    t.tag("DATOS_3", "cliente");
    t.tag("DATOS_4", "n_albaranb");
    t.tag("DATOS_5", "nombre");
    t.column("N_ALBARAN", 'N', 6, 0, TDvIntegerField);
    t.column("C_ALBARAN", 'C', 6, 0, TStringField);
    t.column("CLIENTE", 'N', 6, 0, TDvIntegerField);
    t.column("C_CLIENTE", 'C', 6, 0, TStringField);
    t.column("NOMBRE", 'C', 50, 0, TStringField);
    t.column("OPERADOR", 'N', 2, 0, TDvIntegerField);
    t.column("FECHA", 'D', 10, 0, TDvDateField).mask("99/99/9999;1; ");
    t.column("FPAGO", 'N', 3, 0, TDvIntegerField);
    t.column("NETO1_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00");
    t.column("NETO2_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00");
    t.column("NETO3_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00");
    t.column("NETO4_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00");
    t.column("IVA1", 'N', 5, 2, TDvFloatField);
    t.column("IVA1_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00");
    t.column("IVA2", 'N', 5, 2, TDvFloatField);
    t.column("IVA2_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00");
    t.column("IVA3", 'N', 5, 2, TDvFloatField);
    t.column("IVA3_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00");
    t.column("IVA4", 'N', 5, 2, TDvFloatField);
    t.column("IVA4_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00");
    t.column("DTO", 'N', 2, 0, TDvIntegerField);
    t.column("DTO_EU", 'N', 9, 2, TDvFloatField);
    t.column("TTBASE_EU", 'N', 11, 2, TDvFloatField).display("###,###,##0.00");
    t.column("TOTAL_EU", 'N', 11, 2, TDvFloatField).display("###,###,##0.00");
    t.column("BENEFICIO", 'N', 11, 2, TDvFloatField).display("###,###,##0.00");
    t.column("FACTURA", 'C', 8, 0, TStringField);
    t.column("FACTURADO", 'C', 1, 0, TStringField);
    t.column("SITUACION", 'C', 1, 0, TStringField);
    t.column("N_ALBARANB", 'N', 6, 0, TDvIntegerField);
    t.calculated("d_nombre", TStringField, 50);
    // Size 15 here; the CIF fields of the other headers have 13.
    t.calculated("cif", TStringField, 15);
    t.calculated("domicilio", TStringField, 50);
    t.calculated("tarifa", TIntegerField);
    t.calculated("dto_cli", TIntegerField);
    return t.table;
}

// Has no tag on FECHA, unlike the sale detail tables, so there is no DATOS_3 to select. BENEFICIO
// and BENEFICION follow the same pairing as IMPORTE and IMPORTEN: two columns of the same width
// and format.
TableDecl TB_PRE_DET()
{
    TableBuilder t("TB_PRE_DET", "datos_tl.dbf", Folder::Year);
    t.tag("DATOS_1", "n_albaran+str(n_linea)", "VAL(n_albaran) >0").descending();
    t.tag("DATOS_2", "familia");
    t.column("N_ALBARAN", 'C', 6, 0, TStringField);
    t.column("N_LINEA", 'N', 4, 0, TDvIntegerField);
    t.column("FECHA", 'D', 10, 0, TDvDateField);
    t.column("CODIGO", 'N', 6, 0, TDvIntegerField);
    t.column("REFERENCIA", 'C', 13, 0, TStringField);
    t.column("FAMILIA", 'N', 3, 0, TDvIntegerField);
    t.column("DESCRIPCIO", 'C', 80, 0, TStringField);
    // Quantity works the same for either float class; PlanOpen looks at the mark and not at
    // fieldClass.
    t.column("CANTIDAD", 'N', 7, 2, TDvFloatField).quantity(Quantity::Short);
    t.column("T_IVA", 'N', 1, 0, TDvIntegerField);
    t.column("IVA", 'N', 5, 2, TDvFloatField);
    t.column("COSTON", 'N', 10, 3, TDvFloatField).display("###,###,##0.000").edit("########0.000");
    t.column("COSTO", 'N', 10, 3, TDvFloatField).display("###,###,##0.000").edit("########0.000");
    t.column("PVPN", 'N', 10, 3, TDvFloatField).display("###,###,##0.000").edit("########0.000");
    t.column("PVP", 'N', 10, 3, TDvFloatField).display("###,###,##0.000").edit("########0.000");
    t.column("DTO", 'N', 3, 0, TDvIntegerField);
    t.column("DTO_EU", 'N', 9, 2, TDvFloatField);
    t.column("IMPORTEN", 'N', 11, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("IMPORTE", 'N', 11, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("BENEFICIO", 'N', 11, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("BENEFICION", 'N', 11, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    return t.table;
}

// The file name is partly in upper case and is passed on unchanged by TablePath(), so the spelling
// matters on a file system that tells case apart. Four order files have names that differ only at
// the end: PDC, PDD, PDCC and PDCD.
TableDecl TB_PED_CAB()
{
    TableBuilder t("TB_PED_CAB", "datos_PDC.dbf", Folder::Year);
    t.tag("DATOS_1", "n_pedido", "VAL(c_pedido)>0");
    t.tag("DATOS_2", "fecha");
    // The column, cut to 10 characters, and not the calculated field d_proveedor below. The two
    // names differ by one letter, and only the column can be used in a key.
    t.tag("DATOS_3", "d_proveedo");
    t.column("N_PEDIDO", 'N', 6, 0, TDvIntegerField);
    t.column("C_PEDIDO", 'C', 6, 0, TStringField);
    t.column("PROVEEDOR", 'N', 6, 0, TDvIntegerField);
    t.column("D_PROVEEDO", 'C', 50, 0, TStringField);
    t.column("FECHA", 'D', 10, 0, TDvDateField);
    t.column("FPAGO", 'N', 3, 0, TDvIntegerField);
    t.column("NETO1_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("NETO2_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("NETO3_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("NETO4_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("IVA1", 'N', 5, 2, TDvFloatField);
    t.column("IVA1_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("IVA2", 'N', 5, 2, TDvFloatField);
    t.column("IVA2_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("IVA3", 'N', 5, 2, TDvFloatField);
    t.column("IVA3_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("IVA4", 'N', 5, 2, TDvFloatField);
    t.column("IVA4_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("TTBASE_EU", 'N', 11, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("TOTAL_EU", 'N', 11, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("COMPLETO", 'C', 1, 0, TStringField);
    t.column("NOTAS", 'M', 10, 0, TMemoField);
    t.calculated("d_proveedor", TStringField, 50);
    t.calculated("D_FAGO", TStringField, 50);
    return t.table;
}

// N_PEDIDO is text here and a number in TB_PED_CAB, where C_PEDIDO is the column of the same type.
// The two quantity columns, CANTIDAD and RECIBIDO, give the plan two format changes at each open,
// both of the Short kind.
TableDecl TB_PED_DET()
{
    TableBuilder t("TB_PED_DET", "datos_PDD.dbf", Folder::Year);
    t.tag("DATOS_1", "n_pedido+str(n_linea)", "VAL(n_pedido) >0").descending();
    t.tag("DATOS_2", "familia");
    t.column("N_PEDIDO", 'C', 6, 0, TStringField);
    t.column("N_LINEA", 'N', 4, 0, TDvIntegerField);
    t.column("FECHA", 'D', 10, 0, TDvDateField);
    t.column("CODIGO", 'N', 6, 0, TDvIntegerField);
    t.column("REFERENCIA", 'C', 13, 0, TStringField);
    t.column("FAMILIA", 'N', 3, 0, TDvIntegerField);
    t.column("DESCRIPCIO", 'C', 80, 0, TStringField);
    t.column("CANTIDAD", 'N', 7, 2, TDvFloatField).quantity(Quantity::Short);
    t.column("T_IVA", 'N', 1, 0, TDvIntegerField);
    t.column("IVA", 'N', 5, 2, TDvFloatField);
    t.column("COSTON", 'N', 10, 3, TDvFloatField).display("###,###,##0.000").edit("########0.000");
    t.column("COSTO", 'N', 10, 3, TDvFloatField).display("###,###,##0.000").edit("########0.000");
    t.column("IMPORTEN", 'N', 11, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("IMPORTE", 'N', 11, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("RECIBIDO", 'N', 7, 2, TDvFloatField).quantity(Quantity::Short);
    return t.table;
}

// Customer orders, where TB_PED_CAB has supplier orders: CLIENTE and D_CLIENTE take the place of
// the supplier columns, and OPERADOR is added in third place. The conditions and the
// number-and-text pair for the order number work as they do there.
TableDecl TB_PEDC_CAB()
{
    TableBuilder t("TB_PEDC_CAB", "datos_PDCC.dbf", Folder::Year);
    t.tag("DATOS_1", "n_pedido", "VAL(c_pedido)>0");
    t.tag("DATOS_2", "fecha");
    t.tag("DATOS_3", "d_cliente");
    t.column("N_PEDIDO", 'N', 6, 0, TDvIntegerField);
    t.column("C_PEDIDO", 'C', 6, 0, TStringField);
    t.column("OPERADOR", 'N', 2, 0, TDvIntegerField);
    t.column("CLIENTE", 'N', 6, 0, TDvIntegerField);
    t.column("D_CLIENTE", 'C', 50, 0, TStringField);
    t.column("FECHA", 'D', 10, 0, TDvDateField);
    t.column("FPAGO", 'N', 3, 0, TDvIntegerField);
    t.column("NETO1_EU", 'N', 9, 2, TDvFloatField).display("##,###,##0.00").edit("#######0.00");
    t.column("NETO2_EU", 'N', 9, 2, TDvFloatField).display("##,###,##0.00").edit("#######0.00");
    t.column("NETO3_EU", 'N', 9, 2, TDvFloatField).display("##,###,##0.00").edit("#######0.00");
    t.column("NETO4_EU", 'N', 9, 2, TDvFloatField).display("##,###,##0.00").edit("#######0.00");
    t.column("IVA1", 'N', 5, 2, TDvFloatField);
    t.column("IVA1_EU", 'N', 9, 2, TDvFloatField).display("##,###,##0.00").edit("#######0.00");
    t.column("IVA2", 'N', 5, 2, TDvFloatField);
    t.column("IVA2_EU", 'N', 9, 2, TDvFloatField).display("##,###,##0.00").edit("#######0.00");
    t.column("IVA3", 'N', 5, 2, TDvFloatField);
    t.column("IVA3_EU", 'N', 9, 2, TDvFloatField).display("##,###,##0.00").edit("#######0.00");
    t.column("IVA4", 'N', 5, 2, TDvFloatField);
    t.column("IVA4_EU", 'N', 9, 2, TDvFloatField).display("##,###,##0.00").edit("#######0.00");
    t.column("TTBASE_EU", 'N', 11, 2, TDvFloatField).display("##,###,##0.00").edit("#######0.00");
    t.column("TOTAL_EU", 'N', 11, 2, TDvFloatField).display("##,###,##0.00").edit("#######0.00");
    t.column("COMPLETO", 'C', 1, 0, TStringField);
    t.column("NOTAS", 'M', 10, 0, TMemoField);
    t.calculated("TARIFA", TIntegerField);
    t.calculated("D_NOMBRE", TStringField, 50);
    return t.table;
}

// Holds PVP and PVPN besides the cost columns, so a record takes 203 bytes against 183 in
// TB_PED_DET. CANTIDAD and RECIBIDO carry no quantity mark, so PlanOpen sets no formats for this
// table and option 7 does not reach it.
TableDecl TB_PEDC_DET()
{
    TableBuilder t("TB_PEDC_DET", "datos_PDCD.dbf", Folder::Year);
    t.tag("DATOS_1", "n_pedido+str(n_linea)", "VAL(n_pedido) >0").descending();
    t.tag("DATOS_2", "familia");
    t.column("N_PEDIDO", 'C', 6, 0, TStringField);
    t.column("N_LINEA", 'N', 4, 0, TDvIntegerField);
    t.column("FECHA", 'D', 10, 0, TDvDateField);
    t.column("CODIGO", 'N', 6, 0, TDvIntegerField);
    t.column("REFERENCIA", 'C', 13, 0, TStringField);
    t.column("FAMILIA", 'N', 3, 0, TDvIntegerField);
    t.column("DESCRIPCIO", 'C', 80, 0, TStringField);
    t.column("CANTIDAD", 'N', 7, 2, TDvFloatField);
    t.column("T_IVA", 'N', 1, 0, TDvIntegerField);
    t.column("IVA", 'N', 5, 2, TDvFloatField);
    t.column("PVP", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("PVPN", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("COSTON", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("COSTO", 'N', 10, 3, TDvFloatField).display("##,###,##0.000").edit("#######0.000");
    t.column("IMPORTEN", 'N', 11, 2, TDvFloatField).display("##,###,##0.00").edit("#######0.00");
    t.column("IMPORTE", 'N', 11, 2, TDvFloatField).display("##,###,##0.00").edit("#######0.00");
    t.column("RECIBIDO", 'N', 7, 2, TDvFloatField);
    return t.table;
}

// The four slots are grouped by kind, unlike the headers that alternate rate and amount: four net
// amounts, four rates, then four tax amounts. Neither tag is unique, so a day or a supplier can
// have many records.
TableDecl TB_PAGOS()
{
    TableBuilder t("TB_PAGOS", "datos_cj.dbf", Folder::Year);
    t.tag("DATOS_1", "fecha");
    t.tag("DATOS_2", "proveedor");
    t.column("FECHA", 'D', 10, 0, TDvDateField).mask("99/99/9999;1; ");
    t.column("PROVEEDOR", 'N', 6, 0, TIntegerField);
    t.column("CONCEPTO", 'C', 50, 0, TStringField);
    t.column("NETO1", 'N', 9, 2, TDvFloatField);
    t.column("NETO2", 'N', 9, 2, TDvFloatField);
    t.column("NETO3", 'N', 9, 2, TDvFloatField);
    t.column("NETO4", 'N', 9, 2, TDvFloatField);
    t.column("IVA1", 'N', 5, 2, TDvFloatField);
    t.column("IVA2", 'N', 5, 2, TDvFloatField);
    t.column("IVA3", 'N', 5, 2, TDvFloatField);
    t.column("IVA4", 'N', 5, 2, TDvFloatField);
    t.column("IVA1_EU", 'N', 9, 2, TDvFloatField);
    t.column("IVA2_EU", 'N', 9, 2, TDvFloatField);
    t.column("IVA3_EU", 'N', 9, 2, TDvFloatField);
    t.column("IVA4_EU", 'N', 9, 2, TDvFloatField);
    t.column("IMPORTE_EU", 'N', 9, 2, TFloatField).display("##,###,##0.00").edit("#######0.00").precision(9);
    t.column("PAGADO", 'C', 1, 0, TStringField);
    t.column("EFECTIVO", 'C', 1, 0, TStringField);
    // Text of 50 although its name begins with N_, which stands before numbers in other tables.
    // The column for the supplier number is PROVEEDOR.
    t.calculated("N_proveedor", TStringField, 50);
    t.calculated("d_fpago", TStringField, 20);
    return t.table;
}

// The unique key is the date, so the tag has one entry per day. A record takes 145 bytes: the
// deleted flag, 8 for the date, fifteen amounts of 9 and 1 for CERRADA. REAL, REQ_F and REQ_A have
// no formats and keep the class defaults.
TableDecl TB_CAJA()
{
    TableBuilder t("TB_CAJA", "datos_cd.dbf", Folder::Year);
    t.tag("DATOS_1", "fecha").unique();
    t.column("FECHA", 'D', 10, 0, TDvDateField).mask("99/99/9999;1; ");
    t.column("CONTADO_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("CREDITO_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("P_COBRO_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("COBRADO_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("PAGOS_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("CAMBIO_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("CAJA_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("CERRADA", 'C', 1, 0, TStringField);
    t.column("OTROS_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("########0.00");
    t.column("REAL", 'N', 9, 2, TDvFloatField);
    t.column("CONTA_EU", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("###,###,##0.00");
    t.column("DEV_ENT", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("###,###,##0.00");
    t.column("DEV_SAL", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("###,###,##0.00");
    t.column("EFECTIVO", 'N', 9, 2, TDvFloatField).display("###,###,##0.00").edit("###,###,##0.00");
    t.column("REQ_F", 'N', 9, 2, TDvFloatField);
    t.column("REQ_A", 'N', 9, 2, TDvFloatField);
    return t.table;
}

// Many columns have the names and widths found in TB_ARTICULOS, but the list is written out here
// and not derived, so a column changed there has to be changed here by hand. With alwaysCreate
// set, PlanOpen does not read DirRed for this table at all.
TableDecl TB_TRASPASO()
{
    TableBuilder t("TB_TRASPASO", "datos_tz.dbf", Folder::Year);
    t.table.alwaysCreate = true;  // transfers arrive on any terminal, network ones too
    t.tag("DATOS_1", "fecha");
    // DTOS() turns the date into text as year, month and day, so it can be joined to other text
    // and still sorts by time. The key is 8 + 30 + 30 = 68 characters: day, then TIENDA_O, then
    // TIENDA_D.
    t.tag("DATOS_2", "DTOS (FECHA)+tienda_o+ TIENDA_D");
    t.tag("DATOS_3", "codigo");
    t.column("CODIGO", 'N', 6, 0, TDvIntegerField);
    t.column("REFERENCIA", 'C', 13, 0, TStringField);
    t.column("REF_SECUN", 'C', 13, 0, TStringField);
    t.column("DESCRIPCIO", 'C', 80, 0, TStringField);
    t.column("FAMILIA", 'N', 3, 0, TDvIntegerField);
    t.column("IVA", 'N', 1, 0, TDvIntegerField);
    t.column("COSTO_EU", 'N', 10, 3, TDvFloatField);
    t.column("COSTOI_EU", 'N', 10, 3, TDvFloatField);
    t.column("PVP_EU", 'N', 10, 3, TDvFloatField);
    t.column("PVP0_EU", 'N', 10, 3, TDvFloatField);
    t.column("PVP1_EU", 'N', 10, 3, TDvFloatField);
    t.column("PVP2_EU", 'N', 10, 3, TDvFloatField);
    t.column("PVP3_EU", 'N', 10, 3, TDvFloatField);
    t.column("PVP4_EU", 'N', 10, 3, TDvFloatField);
    t.column("PVP5_EU", 'N', 10, 3, TDvFloatField);
    t.column("PVPN1_EU", 'N', 10, 3, TDvFloatField);
    t.column("PVPN2_EU", 'N', 10, 3, TDvFloatField);
    t.column("PVPN3_EU", 'N', 10, 3, TDvFloatField);
    t.column("PVPN4_EU", 'N', 10, 3, TDvFloatField);
    t.column("PVPN5_EU", 'N', 10, 3, TDvFloatField);
    t.column("PROVEEDOR", 'N', 3, 0, TDvIntegerField);
    t.column("TIENDA_O", 'C', 30, 0, TStringField);
    t.column("TIENDA_D", 'C', 30, 0, TStringField);
    t.column("FECHA", 'D', 10, 0, TDvDateField);
    t.column("CANTIDAD", 'N', 8, 2, TDvFloatField);
    t.column("TALLA", 'C', 7, 0, TStringField);
    t.column("COLOR", 'C', 15, 0, TStringField);
    t.column("TIPO", 'C', 2, 0, TStringField);
    t.column("DISENO", 'C', 2, 0, TStringField);
    t.column("DISCO", 'C', 1, 0, TStringField);
    t.column("DISCO1", 'C', 1, 0, TStringField);
    t.column("OF_INICIO", 'D', 10, 0, TDvDateField);
    t.column("OF_FINAL", 'D', 10, 0, TDvDateField);
    t.column("OF_PVP", 'N', 10, 3, TDvFloatField);
    t.column("OF_PVPI", 'N', 10, 3, TDvFloatField);
    t.column("MEDIDA", 'C', 1, 0, TStringField);
    t.column("TARA", 'N', 8, 3, TDvFloatField);
    t.column("ETIQUETA", 'C', 30, 0, TStringField);
    t.column("NUEVO", 'C', 1, 0, TStringField);
    return t.table;
}

// Must stay in the year folder: TB_FPAGOS has the same file name in the data folder, and with
// Folder::Data the deletion before the open would hit that table instead.
TableDecl TEMP_FP()
{
    // The daily cash work table: thrown away and made again empty at every open.
    TableBuilder t("TEMP_FP", "datos_fp.dbf", Folder::Year);
    // Needed together with the next line. The files are gone by the time of the open, so a
    // terminal that did not create missing tables would find nothing to open.
    t.table.alwaysCreate = true;
    // Sets deleteFilesFirst in the plan. DeleteTableFiles then removes the .dbf and the .mdx, and
    // the open builds both again from this declaration, so a change to the columns here takes
    // effect at the next open.
    t.table.freshAtOpen = true;
    t.table.hideDeletedRecs = false;
    t.tag("DATOS", "CODIGO").unique();
    t.column("CODIGO", 'N', 3, 0, TDvIntegerField);
    t.column("FPAGO", 'C', 50, 0, TStringField);
    t.column("IMPORTE", 'N', 9, 2, TDvFloatField);
    return t.table;
}

// --- Second views over a shared file ---------------------------------------------------

TableDecl TEMP_CLIENTES()
{
    // A copy by value, so the changes below leave TB_CLIENTES as it is. File, folder, columns and
    // tags come from the owner, and only the differences are written out.
    TableDecl t = TB_CLIENTES();
    t.component = "TEMP_CLIENTES";
    // The view has no calculated fields left once plainFieldObjects has replaced the list; D_FPAGO
    // is dropped with the others.
    t.autoCalcFields = false;
    // Has to run before plainFieldObjects, which takes the size of a text field from the column
    // width: BANCO gets 23. In the other order the field object would keep 28.
    for (DbfColumn& c : t.columns)
        if (c.name == "BANCO") c.width = 23;
    t.fields = plainFieldObjects(t.columns);
    // By position: this relies on the code tag being declared first in TB_CLIENTES. The other tags
    // are not unique there either.
    t.tags[0].unique = false;
    return t;
}

// A read-only component over the article file. The columns are the owner's, the field objects are
// plain, and the tag list is its own. As the plain objects carry no quantity mark, PlanOpen sets
// no formats here, although the same stock columns get them in TB_ARTICULOS.
TableDecl TEMP_ARTICULOS()
{
    TableDecl t = TB_ARTICULOS();
    t.component = "TEMP_ARTICULOS";
    t.readOnly = true;
    t.fields = plainFieldObjects(t.columns);
    // Added after the data fields, as TableDecl::fields requires. These names have no column, so
    // they change neither the record length nor DbfFields().
    for (const char* name : {"D_PROVEEDOR1", "D_PROVEEDOR2", "D_PROVEEDOR3"})
        t.fields.push_back(fieldFor(name, TStringField, FieldKind::Calculated, 50));
    // Replaces the copied list as a whole. None of these tags is unique, DATOS_A8 and DATOS_A9 are
    // absent, and DATOS_A5 orders by description within the family, where TB_ARTICULOS uses the
    // reference. Code that selects DATOS_A5 by name thus gets a different order from each
    // component.
    t.tags = {
        TagDecl{"DATOS_A1", "codigo", ""},
        TagDecl{"DATOS_A2", "descripcio", ""},
        TagDecl{"DATOS_A3", "familia", ""},
        TagDecl{"DATOS_A4", "referencia", ""},
        TagDecl{"DATOS_A5", "str(familia) + descripcio", ""},
        TagDecl{"DATOS_A6", "ref_secun", ""},
        TagDecl{"DATOS_A7", "d_fam", ""},
    };
    return t;
}

// Differs from its owner only in the component name and the first tag. The field objects are kept
// as copied, which loses nothing: the owner's fields are plain text without formats.
TableDecl TEMP_REFERENCIA()
{
    TableDecl t = TB_REFERENCIA();
    t.component = "TEMP_REFERENCIA";
    t.tags[0].unique = false;
    return t;
}

// Keeps the classes and sizes the owner chose, which plainFieldObjects would not: PROVEEDOR stays
// TIntegerField instead of becoming TDvIntegerField. The edit mask of FECHA is dropped, while its
// display format comes back through fieldFor.
TableDecl TP_COMPRAS_CAB()
{
    TableDecl t = TB_COMPRAS_CAB();
    t.component = "TP_COMPRAS_CAB";
    std::vector<FieldObject> fields;
    for (const FieldObject& f : t.fields) {
        // Skips both calculated fields of the owner. NOMBRE is added again after the loop, with
        // the same size of 50, and CIF is left out.
        if (f.kind != FieldKind::Data) continue;
        fields.push_back(fieldFor(f.fieldName, f.fieldClass, FieldKind::Data, f.size));
    }
    fields.push_back(fieldFor("NOMBRE", TStringField, FieldKind::Calculated, 50));
    // Assigned only after the loop, because the loop reads from t.fields.
    t.fields = std::move(fields);
    return t;
}

// The order of this list is the order callers see when they go through ModuleTables(). A new table
// function has no effect until it is named here, and the compiler may only warn that it is unused.
// Each second view stands right after the table it copies, but it calls that function itself, so
// the order does not affect its content.
std::vector<TableDecl> buildModule()
{
    return {
        TB_FAMILIAS(),    TB_CLIENTES(),    TEMP_CLIENTES(),   TB_PROVEEDORES(), TB_FPAGOS(),   TB_ARTICULOS(),
        TEMP_ARTICULOS(), TB_REFERENCIA(),  TEMP_REFERENCIA(), TB_CONTROL(),     TB_CONTABLE(), TB_IMPAGADOS(),
        TB_PAGADOS(),     TB_CTDO_CAB(),    TB_CTDO_DET(),     TB_CDTO_CAB(),    TB_CDTO_DET(), TB_COMPRAS_CAB(),
        TP_COMPRAS_CAB(), TB_COMPRAS_DET(), TB_FAC_CTDO(),     TB_FAC_CDTO(),    TB_PRE_CAB(),  TB_PRE_DET(),
        TB_PED_CAB(),     TB_PED_DET(),     TB_PEDC_CAB(),     TB_PEDC_DET(),    TB_PAGOS(),    TB_CAJA(),
        TB_TRASPASO(),    TEMP_FP(),
    };
}

}  // namespace

const std::vector<TableDecl>& ModuleTables()
{
    // Built at the first call and not at program start, so it does not depend on the order in
    // which other files initialise their globals. The language makes this first initialisation
    // safe between threads. The vector is constant afterwards, so references and pointers into it
    // hold until the program ends.
    static const std::vector<TableDecl> tables = buildModule();
    return tables;
}

const TableDecl* FindTable(const std::string& component)
{
    // Compares the component name exactly, so "tb_caja" finds nothing, unlike Column() and
    // Field(), which ignore case. The search is by component and not by file, because several
    // components can share one file.
    for (const TableDecl& t : ModuleTables())
        if (t.component == component) return &t;
    // An unknown name is not an error here; the caller has to test for nullptr.
    return nullptr;
}

}  // namespace datamodel
