#pragma once
// Data sources and data links: how controls follow a dataset. A data source stands
// between one dataset and any number of links; a link sees a window of BufferCount
// records of the dataset (grid rows) with its own active row, and hears the dataset's
// notifications through the virtual operations below.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/dataset.h"

namespace platform {

class DataSource : public DataSetFollower {
public:
    DataSource() = default;
    explicit DataSource(DataSet* dataset) { SetDataSet(dataset); }
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    DataSet* GetDataSet() const { return dataset_; }
    void SetDataSet(DataSet* dataset);
    // An owner's teardown: the handlers go first, so letting go of the dataset calls back
    // into nothing of an owner that is on its way out; the links hear that the data went.
    void Release();
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool on) { autoEdit_ = on; }
    // The dataset's state as the links see it (inactive while disabled or unbound).
    DataSetState State() const { return state_; }
    // Puts the dataset into editing when AutoEdit allows and it is browsing.
    void Edit();

    std::function<void(DataSource&)> OnStateChange;
    std::function<void(DataSource&, Field* field)> OnDataChange;  // field: one field changed
    std::function<void(DataSource&)> OnUpdateData;

private:
    friend class DataSet;
    friend class DataLink;
    void DataEvent(platform::DataEvent event, Field* field, int distance);
    void FollowDataEvent(platform::DataEvent event, Field* field, int distance) override
    {
        DataEvent(event, field, distance);
    }
    void FollowDataSetGone() override { DetachDataSet(); }
    int RowsWanted() const override;
    void UpdateState();
    void AddLink(DataLink* link);
    void RemoveLink(DataLink* link);
    void DetachDataSet();
    void clearHandlers();

    DataSet* dataset_ = nullptr;
    bool enabled_ = true;
    bool autoEdit_ = true;
    DataSetState state_ = DataSetState::Inactive;
    std::vector<DataLink*> links_;
};

class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    DataSource* GetDataSource() const { return source_; }
    void SetDataSource(DataSource* source);
    DataSet* GetDataSet() const { return source_ ? source_->GetDataSet() : nullptr; }
    bool Active() const { return active_; }
    bool Editing() const { return editing_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);
    int BufferCount() const { return bufferCount_; }
    void SetBufferCount(int count);
    // Rows this link shows now, and which of them is the dataset's current record.
    int RecordCount() const;
    int ActiveRecord() const;
    // Makes row i current for reading its fields (no events); put it back afterwards.
    void SetActiveRecord(int row);
    // Asks the dataset into editing (auto-edit); true when it is editing afterwards.
    bool Edit();
    void UpdateRecord();

protected:
    // Notifications. The defaults pass scroll and layout on as a dataset change and a
    // dataset change as a record change.
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int distance) { DataSetChanged(); }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(Field* field) {}
    virtual void UpdateData() {}
    virtual void CheckBrowseMode() {}
    virtual void FocusControl(Field* field) {}

private:
    friend class DataSource;
    friend class DataSet;
    void DataEvent(platform::DataEvent event, Field* field, int distance);
    void UpdateState();
    void UpdateRange();
    int FirstRecord() const { return firstRecord_; }

    DataSource* source_ = nullptr;
    int bufferCount_ = 1;
    int firstRecord_ = 0;
    bool active_ = false, editing_ = false, readOnly_ = false, updating_ = false;
};

// The link of a single-field control: the field, and events for the control.
class FieldDataLink : public DataLink {
public:
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    Field* GetField() const { return field_; }
    bool CanModify() const;
    bool Modified() const { return modified_; }
    void Modify() { modified_ = true; }  // the control's text changed
    void Reset();                        // throw away the control's pending text

    std::function<void(FieldDataLink&)> OnDataChange;
    std::function<void(FieldDataLink&)> OnEditingChange;
    std::function<void(FieldDataLink&)> OnUpdateData;
    std::function<void(FieldDataLink&)> OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(Field* field) override;
    void UpdateData() override;

private:
    void UpdateField();
    std::string fieldName_;
    Field* field_ = nullptr;
    bool modified_ = false;
};

}  // namespace platform
