// The data module: its components built from the table declarations, their field objects
// and their open handlers.
#include "datamodel/udatos.h"

#include <memory>

#include "datamodel/udatos_settings.h"
#include "engine/ucommon.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"

namespace datamodel {

TDM_TABLAS* DM_TABLAS = nullptr;

namespace {

std::unique_ptr<TDM_TABLAS> g_module;

// The class of each field object. The platform's plain integer and float fields refuse
// the dBase length the table gives their definition, so the engine's classes stand in
// for them: they hold and show the same values and accept that length.
std::unique_ptr<platform::Field> newField(FieldClass cls)
{
    switch (cls) {
    case FieldClass::TStringField: return std::make_unique<platform::StringField>();
    case FieldClass::TBooleanField: return std::make_unique<platform::BooleanField>();
    case FieldClass::TMemoField: return std::make_unique<platform::MemoField>();
    case FieldClass::TIntegerField:
    case FieldClass::TDvIntegerField: return std::make_unique<engine::TDvIntegerField>();
    case FieldClass::TFloatField:
    case FieldClass::TDvFloatField: return std::make_unique<engine::TDvFloatField>();
    case FieldClass::TDvDateField: return std::make_unique<engine::TDvDateField>();
    case FieldClass::None: break;
    }
    return nullptr;
}

void setFormats(platform::Field& field, const std::string& display, const std::string& edit)
{
    if (auto* n = dynamic_cast<platform::NumericField*>(&field)) {
        n->SetDisplayFormat(display);
        n->SetEditFormat(edit);
    } else if (auto* d = dynamic_cast<platform::DateTimeField*>(&field)) {
        d->SetDisplayFormat(display);
    }
}

}  // namespace

void ConfigureTable(engine::TDvDbf& table, const TableDecl& decl)
{
    table.SetName(decl.component);
    table.DbfFields = decl.DbfFields();
    table.IndexList = decl.IndexList();
    table.CreateIndex = decl.createIndex == CreateIndex::Always ? engine::TDvFileDataSet::TCreateIndexType::ciAlways
                                                                : engine::TDvFileDataSet::TCreateIndexType::ciNotFound;
    table.SetHideDeletedRecs(decl.hideDeletedRecs);
    table.SetReadOnly(decl.readOnly);
    table.ShowProgress = decl.showProgress;
    table.SetExclusive(decl.exclusive);
    table.TableLanguage = decl.tableLanguage == TableLanguage::Oem ? engine::TDvTableLanguage::tlOem
                                                                   : engine::TDvTableLanguage::tlAnsi;
    table.CreateIfNotFound = decl.alwaysCreate;
    table.SetAutoCalcFields(decl.autoCalcFields);
    for (const FieldObject& f : decl.fields) {
        std::unique_ptr<platform::Field> field = newField(f.fieldClass);
        if (!field) continue;
        platform::Field& ref = *field;
        table.AdoptField(std::move(field), f.fieldName,
                         f.kind == FieldKind::Calculated ? platform::FieldKind::Calculated : platform::FieldKind::Data,
                         f.size);
        ref.SetName(decl.ObjectName(f));
        setFormats(ref, f.displayFormat, f.editFormat);
        ref.SetEditMask(f.editMask);
        ref.SetRequired(f.required);
        ref.SetReadOnly(f.readOnly);
        ref.SetVisible(f.visible);
        if (!f.displayLabel.empty()) ref.SetDisplayLabel(f.displayLabel);
    }
}

TDM_TABLAS::TDM_TABLAS()
{
    DM_TABLASCreate();
    // Each component with the declaration of its own name, in the module's order.
    struct Component {
        engine::TDvDbf* table;
        const char* name;
    };
#define COMPONENT(t) \
    Component { &(t), #t }
    const Component components[] = {
        COMPONENT(TB_FAMILIAS),     COMPONENT(TB_CLIENTES),    COMPONENT(TEMP_CLIENTES),  COMPONENT(TB_PROVEEDORES),
        COMPONENT(TB_FPAGOS),       COMPONENT(TB_ARTICULOS),   COMPONENT(TEMP_ARTICULOS), COMPONENT(TB_REFERENCIA),
        COMPONENT(TEMP_REFERENCIA), COMPONENT(TB_CONTROL),     COMPONENT(TB_CONTABLE),    COMPONENT(TB_IMPAGADOS),
        COMPONENT(TB_PAGADOS),      COMPONENT(TB_CTDO_CAB),    COMPONENT(TB_CTDO_DET),    COMPONENT(TB_CDTO_CAB),
        COMPONENT(TB_CDTO_DET),     COMPONENT(TB_COMPRAS_CAB), COMPONENT(TP_COMPRAS_CAB), COMPONENT(TB_COMPRAS_DET),
        COMPONENT(TB_FAC_CTDO),     COMPONENT(TB_FAC_CDTO),    COMPONENT(TB_PRE_CAB),     COMPONENT(TB_PRE_DET),
        COMPONENT(TB_PED_CAB),      COMPONENT(TB_PED_DET),     COMPONENT(TB_PEDC_CAB),    COMPONENT(TB_PEDC_DET),
        COMPONENT(TB_PAGOS),        COMPONENT(TB_CAJA),        COMPONENT(TB_TRASPASO),    COMPONENT(TEMP_FP),
    };
#undef COMPONENT
    static_assert(std::size(components) == 32);
    for (const Component& c : components) {
        const TableDecl* decl = FindTable(c.name);
        if (!decl) throw platform::Exception(std::string("No declaration for ") + c.name);
        tables_.push_back(c.table);
        decls_.push_back(decl);
        Configure(*c.table, *decl);
    }
    ConnectRules();
    // Small tables other desktops seldom change, looked up again and again by the
    // calculated fields of every sale and article shown: their look-ups are kept, checked
    // against the table's change counter once per operation.
    for (engine::TDvDbf* t : {&TB_FAMILIAS, &TB_FPAGOS, &TB_PROVEEDORES}) t->KeepsLookUps = true;
    // The cash sale's lines: every scan shows the grid's window of them again, and a
    // desktop enters a sale alone; another desktop's write is seen by its counter. The
    // articles: a scan reads its article again once its stock is written. The families:
    // each scan looks its article's family up, mostly another one than the last.
    TB_CTDO_DET.CarriesReadsOver = true;
    TB_ARTICULOS.CarriesReadsOver = true;
    TB_FAMILIAS.CarriesReadsOver = true;
}

TDM_TABLAS::~TDM_TABLAS()
{
    // Closed in reverse order while every component still exists, so no handler of one
    // table meets another that is already gone.
    for (auto it = tables_.rbegin(); it != tables_.rend(); ++it) {
        (*it)->BeforeClose = nullptr;
        (*it)->AfterClose = nullptr;
        try {
            (*it)->Close();
        } catch (...) {  // a destructor never throws; a table that fails to close is closed as far as we go
        }
    }
}

engine::TDvDbf* TDM_TABLAS::Table(const std::string& component) const
{
    for (std::size_t i = 0; i < tables_.size(); ++i)
        if (decls_[i]->component == component) return tables_[i];
    return nullptr;
}

const TableDecl& TDM_TABLAS::Decl(const engine::TDvDbf& table) const
{
    for (std::size_t i = 0; i < tables_.size(); ++i)
        if (tables_[i] == &table) return *decls_[i];
    throw platform::Exception("Not a table of the data module: " + table.Name());
}

void TDM_TABLAS::Configure(engine::TDvDbf& table, const TableDecl& decl)
{
    ConfigureTable(table, decl);
    WaitOnRefusedLocks(table, lockWait);
    table.BeforeOpen = [this, &decl](platform::DataSet& ds) { OpenHandler(static_cast<engine::TDvDbf&>(ds), decl); };
}

void TDM_TABLAS::AjustarCreacionTablas(bool create)
{
    for (engine::TDvDbf* t : tables_) t->CreateIfNotFound = create;
}

void TDM_TABLAS::OpenHandler(engine::TDvDbf& table, const TableDecl& decl)
{
    const OpenPlan plan = PlanOpen(decl, MenuSettings());
    if (plan.createSwitchForAll) AjustarCreacionTablas(*plan.createSwitchForAll);
    table.CreateIfNotFound = plan.createIfNotFound;
    for (const FormatChange& change : plan.formats)
        if (platform::Field* f = table.FindField(change.fieldName))
            setFormats(*f, change.formats.display, change.formats.edit);
    if (plan.deleteFilesFirst) DeleteTableFiles(plan.path);
    table.SetDbfFileName(plan.path);
}

void CreateDataModule()
{
    if (g_module) return;
    g_module = std::make_unique<TDM_TABLAS>();
    DM_TABLAS = g_module.get();
}

void FreeDataModule()
{
    DM_TABLAS = nullptr;
    g_module.reset();
}

}  // namespace datamodel
