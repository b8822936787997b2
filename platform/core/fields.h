#pragma once
// Field definitions and field objects of a dataset. A field reads and writes its value
// through its dataset (GetFieldData / SetFieldData), so what it shows is always the
// value of the dataset's current record buffer. Texts are ANSI, as the engine keeps them;
// the messages raised here are ANSI too.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/stream.h"
#include "platform/core/values.h"

namespace platform {

class DataSet;
class Field;

enum class FieldType { Unknown, String, Integer, Float, Boolean, Date, Time, DateTime, Memo };
enum class FieldKind { Data, Calculated, Lookup, InternalCalc };
enum class Alignment { Left, Right, Center };

const char* fieldTypeName(FieldType type);

struct FieldDef {
    std::string name;
    FieldType dataType = FieldType::Unknown;
    int size = 0;
    int fieldNo = 0;  // 1-based number of the field in the record
    bool required = false;
};

// What the field definitions and the fields ask of the dataset they belong to. The
// dataset answers it from the unit above, so this unit needs nothing of the dataset's.
class FieldOwner {
public:
    virtual bool OwnerActive() const = 0;
    virtual bool OwnerCanModify() = 0;
    virtual void OwnerInitFieldDefs() = 0;
    virtual bool OwnerGetFieldData(const Field& field, Variant& value) = 0;
    virtual void OwnerSetFieldData(Field& field, const Variant& value) = 0;
    virtual std::unique_ptr<Stream> OwnerBlobStream(Field& field, BlobStreamMode mode) = 0;

protected:
    ~FieldOwner() = default;
};

class FieldDefs {
public:
    explicit FieldDefs(FieldOwner* owner) : owner_(owner) {}
    void Clear() { defs_.clear(); }
    // fieldNo 0 numbers the definition after the last one.
    FieldDef& Add(const std::string& name, FieldType type, int size = 0, bool required = false, int fieldNo = 0);
    int Count() const { return static_cast<int>(defs_.size()); }
    const FieldDef& operator[](int i) const { return defs_.at(i); }
    const FieldDef* Find(const std::string& name) const;  // names match without regard to case
    int IndexOf(const std::string& name) const;
    // Rebuilds the definitions from the dataset (its InternalInitFieldDefs).
    void Update();
    auto begin() const { return defs_.begin(); }
    auto end() const { return defs_.end(); }

private:
    FieldOwner* owner_;
    std::vector<FieldDef> defs_;
};

class Field {
public:
    explicit Field(FieldType type);
    virtual ~Field();
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    // --- What the field is ----------------------------------------------------------
    const std::string& Name() const { return name_; }  // the object's own name (TB_ARTICULOSCODIGO)
    void SetName(const std::string& name) { name_ = name; }
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    class DataSet* GetDataSet() const;  // the dataset the field belongs to (defined with it)
    FieldType DataType() const { return dataType_; }
    FieldKind Kind() const { return kind_; }
    void SetKind(FieldKind kind);
    bool Calculated() const { return kind_ == FieldKind::Calculated; }
    bool IsDataField() const { return kind_ == FieldKind::Data; }
    int FieldNo() const { return fieldNo_; }  // <= 0 for calculated and lookup fields
    int Size() const { return size_; }
    void SetSize(int size);
    int Offset() const { return offset_; }  // slot of a calculated field in the calc area
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    bool Required() const { return required_; }
    void SetRequired(bool on) { required_ = on; }
    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    std::string DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
    void SetDisplayLabel(const std::string& label) { displayLabel_ = label; }
    std::string DisplayName() const { return DisplayLabel(); }
    int DisplayWidth() const;
    void SetDisplayWidth(int width) { displayWidth_ = width; }
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment a) { alignment_ = a; }
    const std::string& EditMask() const { return editMask_; }
    void SetEditMask(const std::string& mask) { editMask_ = mask; }
    bool CanModify() const;

    // --- Value ------------------------------------------------------------------------
    bool IsNull() const;
    void Clear();
    virtual std::string AsString() const;
    virtual void SetAsString(const std::string& value);
    virtual std::int64_t AsInteger() const;
    virtual void SetAsInteger(std::int64_t value);
    virtual double AsFloat() const;
    virtual void SetAsFloat(double value);
    virtual bool AsBoolean() const;
    virtual void SetAsBoolean(bool value);
    virtual DateTime AsDateTime() const;
    virtual void SetAsDateTime(DateTime value);
    virtual Variant Value() const;
    virtual void SetValue(const Variant& value);  // null clears

    // Text for editing, text for showing; both through OnGetText when assigned.
    std::string Text() const;
    std::string DisplayText() const;
    void SetText(const std::string& text);  // through OnSetText when assigned

    // Handlers. OnValidate runs before a new value is stored, seeing it as the field's
    // value; raising from it refuses the value. OnChange runs after it is stored.
    std::function<void(Field& field, std::string& text, bool displayText)> OnGetText;
    std::function<void(Field& field, const std::string& text)> OnSetText;
    std::function<void(Field& field)> OnValidate;
    std::function<void(Field& field)> OnChange;

    // --- For datasets ----------------------------------------------------------------
    // Raw value of the current record buffer; false when null.
    bool GetData(Variant& value) const;
    void SetData(const Variant& value);  // a null value clears
    void Validate(const Variant& value);
    void Change();

protected:
    FieldOwner* Owner() const { return owner_; }
    virtual void GetText(std::string& text, bool displayText) const;
    // Refuses a size the class cannot hold (before the dataset opens).
    virtual void CheckTypeSize(int size) const;
    // Turns a value of any type into this field's stored type (EConvertError when not).
    virtual Variant Convert(const Variant& value) const { return value; }

private:
    friend class platform::DataSet;
    std::string name_, fieldName_, displayLabel_, editMask_;
    FieldOwner* owner_ = nullptr;  // the dataset, as this unit may speak to it
    FieldType dataType_;
    FieldKind kind_ = FieldKind::Data;
    int fieldNo_ = 0;
    int size_ = 0;
    int offset_ = 0;
    int displayWidth_ = 0;
    bool readOnly_ = false, required_ = false, visible_ = true;
    Alignment alignment_ = Alignment::Left;
    const Variant* validating_ = nullptr;  // the value under validation
};

class StringField : public Field {
public:
    StringField();
    std::string AsString() const override;
    void SetAsString(const std::string& value) override;
    std::int64_t AsInteger() const override;
    void SetAsInteger(std::int64_t value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    bool AsBoolean() const override;
    void SetAsBoolean(bool value) override;
    DateTime AsDateTime() const override;
    void SetAsDateTime(DateTime value) override;

protected:
    void CheckTypeSize(int size) const override;
    Variant Convert(const Variant& value) const override;
};

// Shared by the integer and float fields: display and edit formats.
class NumericField : public Field {
public:
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& f) { displayFormat_ = f; }
    const std::string& EditFormat() const { return editFormat_; }
    void SetEditFormat(const std::string& f) { editFormat_ = f; }
    std::string AsString() const override;
    void SetAsString(const std::string& value) override;
    bool AsBoolean() const override;
    void SetAsBoolean(bool value) override;

protected:
    explicit NumericField(FieldType type);
    void GetText(std::string& text, bool displayText) const override;

private:
    std::string displayFormat_, editFormat_;
};

class IntegerField : public NumericField {
public:
    IntegerField();
    std::int64_t AsInteger() const override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;

protected:
    Variant Convert(const Variant& value) const override;
};

class FloatField : public NumericField {
public:
    FloatField();
    std::int64_t AsInteger() const override;
    double AsFloat() const override;

protected:
    Variant Convert(const Variant& value) const override;
};

class BooleanField : public Field {
public:
    BooleanField();
    // "True;False": the texts for true and false.
    void SetDisplayValues(const std::string& values);
    std::string AsString() const override;
    void SetAsString(const std::string& value) override;
    bool AsBoolean() const override;
    std::int64_t AsInteger() const override;

protected:
    Variant Convert(const Variant& value) const override;

private:
    std::string true_ = "True", false_ = "False";
};

class DateTimeField : public Field {
public:
    DateTimeField();
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& f) { displayFormat_ = f; }
    std::string AsString() const override;
    void SetAsString(const std::string& value) override;
    DateTime AsDateTime() const override;
    double AsFloat() const override;

protected:
    explicit DateTimeField(FieldType type);
    void GetText(std::string& text, bool displayText) const override;
    Variant Convert(const Variant& value) const override;
    virtual std::string DefaultFormat() const;

private:
    std::string displayFormat_;
};

// Dates shown in the short date format ("dd/mm/yyyy").
class DateField : public DateTimeField {
public:
    DateField();

protected:
    std::string DefaultFormat() const override;
    Variant Convert(const Variant& value) const override;
};

class TimeField : public DateTimeField {
public:
    TimeField();

protected:
    std::string DefaultFormat() const override;
    Variant Convert(const Variant& value) const override;
};

// Memo text read and written whole through the dataset's blob stream.
class MemoField : public Field {
public:
    MemoField();
    std::string AsString() const override;
    void SetAsString(const std::string& value) override;
    Variant Value() const override;
    void SetValue(const Variant& value) override;

protected:
    void GetText(std::string& text, bool displayText) const override;
};

std::unique_ptr<Field> createFieldOfType(FieldType type);

}  // namespace platform
