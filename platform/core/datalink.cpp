/*
 * Carries a dataset's notifications to the links of the controls that show it. A source caches the
 * dataset's state and passes an event to its links first, then to its own handlers. A link keeps a
 * window of rows, firstRecord_ and bufferCount_, over the dataset's buffers, and its wish for rows
 * travels back through the source. State is pushed from dataset to source to link by the
 * UpdateState methods, and a source that finds no change stops there.
 */
#include "platform/core/datalink.h"

#include <algorithm>

namespace platform {

namespace {

template <class T> bool contains(const std::vector<T*>& v, T* x) { return std::find(v.begin(), v.end(), x) != v.end(); }
}  // namespace

// --- Data source -------------------------------------------------------------------------

DataSource::~DataSource()
{
    // Its handlers belong to an owner that may be partly gone by now (a form's members go
    // in reverse order): the links hear that the data went, the handlers do not.
    clearHandlers();
    auto links = links_;
    for (DataLink* l : links) {
        // Cleared first, so that UpdateState finds no source and turns the link inactive, and the
        // link's own destructor later does not reach for this source.
        l->source_ = nullptr;
        l->UpdateState();
    }
    links_.clear();
    SetDataSet(nullptr);
}

void DataSource::SetDataSet(DataSet* dataset)
{
    if (dataset == dataset_) return;
    if (dataset_) {
        auto& v = dataset_->dataSources_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        // The old dataset recounts after this source has left its list, so it can give up rows
        // that only this source's links wanted.
        dataset_->UpdateBufferCount();
    }
    dataset_ = dataset;
    if (dataset_) {
        dataset_->dataSources_.push_back(this);
        dataset_->UpdateBufferCount();
    }
    UpdateState();
}

int DataSource::RowsWanted() const
{
    int wanted = 1;
    for (const DataLink* l : links_) wanted = std::max(wanted, l->bufferCount_);
    return wanted;
}

void DataSource::clearHandlers()
{
    OnStateChange = nullptr;
    OnDataChange = nullptr;
    OnUpdateData = nullptr;
}

void DataSource::Release()
{
    clearHandlers();
    SetDataSet(nullptr);
}

void DataSource::DetachDataSet()
{
    // The dataset is going away, so its follower list is not touched, as SetDataSet(nullptr) would
    // do.
    dataset_ = nullptr;
    UpdateState();
}

void DataSource::SetEnabled(bool on)
{
    enabled_ = on;
    UpdateState();
}

void DataSource::Edit()
{
    // This tests the cached state, which is Inactive while the source is disabled, so a disabled
    // source starts no edit.
    if (autoEdit_ && state_ == DataSetState::Browse && dataset_) dataset_->Edit();
}

void DataSource::UpdateState()
{
    DataSetState s = enabled_ && dataset_ ? dataset_->State() : DataSetState::Inactive;
    if (s == state_) return;
    state_ = s;
    // A callback may add or remove links. The copy keeps the loop valid, and the check against the
    // live list skips a link that an earlier one removed.
    auto links = links_;
    for (DataLink* l : links)
        if (contains(links_, l)) l->UpdateState();
    if (OnStateChange) OnStateChange(*this);
}

void DataSource::DataEvent(platform::DataEvent event, Field* field, int distance)
{
    if (event == platform::DataEvent::UpdateState) {
        UpdateState();
        return;
    }
    // State updates are handled above this test because they are what brings an inactive source
    // back.
    if (state_ == DataSetState::Inactive) return;
    auto links = links_;
    for (DataLink* l : links)
        if (contains(links_, l)) l->DataEvent(event, field, distance);
    switch (event) {
    case platform::DataEvent::FieldChange:
    case platform::DataEvent::RecordChange:
    case platform::DataEvent::DataSetChange:
    case platform::DataEvent::DataSetScroll:
    case platform::DataEvent::LayoutChange:
        // Handlers get the field for a single field change; null means that the whole record may
        // differ.
        if (OnDataChange) OnDataChange(*this, event == platform::DataEvent::FieldChange ? field : nullptr);
        break;
    case platform::DataEvent::UpdateRecord:
        if (OnUpdateData) OnUpdateData(*this);
        break;
    default: break;
    }
}

void DataSource::AddLink(DataLink* link)
{
    links_.push_back(link);
    if (dataset_) dataset_->UpdateBufferCount();
}

void DataSource::RemoveLink(DataLink* link)
{
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
    if (dataset_) dataset_->UpdateBufferCount();
}

// --- Data link ---------------------------------------------------------------------------

DataLink::~DataLink()
{
    // No notifications: the derived parts are gone already.
    if (source_) source_->RemoveLink(this);
}

void DataLink::SetDataSource(DataSource* source)
{
    if (source == source_) return;
    if (source_) source_->RemoveLink(this);
    source_ = source;
    if (source_) source_->AddLink(this);
    UpdateState();
}

void DataLink::SetReadOnly(bool on)
{
    readOnly_ = on;
    UpdateState();
}

void DataLink::SetBufferCount(int count)
{
    bufferCount_ = std::max(count, 1);
    if (DataSet* ds = GetDataSet()) ds->UpdateBufferCount();
    if (active_) UpdateRange();
}

int DataLink::RecordCount() const
{
    if (!active_) return 0;
    // With 10 records, firstRecord_ 7 and 5 rows wanted, this gives 3 rows to show.
    int n = GetDataSet()->recordCount_ - firstRecord_;
    return std::clamp(n, 0, bufferCount_);
}

int DataLink::ActiveRecord() const { return active_ ? GetDataSet()->activeRecord_ - firstRecord_ : 0; }

void DataLink::SetActiveRecord(int row)
{
    if (active_) GetDataSet()->SetActiveRecordIndex(firstRecord_ + row);
}

bool DataLink::Edit()
{
    if (source_ && !readOnly_) source_->Edit();
    // The dataset's change to editing comes back through UpdateState during the call above and
    // sets editing_; a read-only link answers false.
    return editing_;
}

void DataLink::UpdateRecord()
{
    // While this is set, DataEvent drops field and record changes, so a control storing its text
    // is not reloaded half-way. It must be reset on an error too, or the link would stay deaf to
    // them.
    updating_ = true;
    try {
        UpdateData();
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
}

void DataLink::UpdateState()
{
    bool active = source_ && source_->State() != DataSetState::Inactive;
    if (active != active_) {
        active_ = active;
        if (active_) {
            firstRecord_ = 0;
            // The window is put right before ActiveChanged, so the derived link can already ask
            // for its rows.
            UpdateRange();
        }
        ActiveChanged();
    }
    bool editing = active_ && !readOnly_ && isEditMode(source_->State());
    if (editing != editing_) {
        editing_ = editing;
        EditingChanged();
    }
}

// Keeps the dataset's current record inside this link's rows and, where records allow,
// no empty rows at the end.
void DataLink::UpdateRange()
{
    DataSet* ds = GetDataSet();
    if (!ds) return;
    int active = ds->activeRecord_;
    int count = ds->recordCount_;
    if (active < firstRecord_) firstRecord_ = active;
    // With 5 rows from 0 and the current record at 7, the window starts at 3 and shows that record
    // last.
    if (active > firstRecord_ + bufferCount_ - 1) firstRecord_ = active - bufferCount_ + 1;
    // Pulls the window back from the end: 10 records, 5 rows and a start of 7 give a start of 5.
    if (firstRecord_ + bufferCount_ > count) firstRecord_ = std::max(0, count - bufferCount_);
    firstRecord_ = std::clamp(firstRecord_, 0, std::max(0, count - 1));
}

void DataLink::DataEvent(platform::DataEvent event, Field* field, int distance)
{
    if (!active_) return;
    switch (event) {
    case platform::DataEvent::FieldChange:
        if (!updating_) RecordChanged(field);
        break;
    case platform::DataEvent::RecordChange:
        if (!updating_) RecordChanged(nullptr);
        break;
    case platform::DataEvent::DataSetChange:
    case platform::DataEvent::DataSetScroll:
    case platform::DataEvent::LayoutChange: {
        // A scroll moved the buffers by `distance`: follow the same records, then keep
        // the current one in sight. What the rows moved by is what the link is told.
        int followed = firstRecord_ + (event == platform::DataEvent::DataSetScroll ? distance : 0);
        // For a scroll of -1, a link starting at 3 follows its records to 2; if UpdateRange has to
        // bring it back to 3, the link is told 1.
        firstRecord_ = followed;
        UpdateRange();
        if (event == platform::DataEvent::DataSetChange) DataSetChanged();
        else if (event == platform::DataEvent::DataSetScroll) DataSetScrolled(firstRecord_ - followed);
        else LayoutChanged();
        break;
    }
    case platform::DataEvent::UpdateRecord: UpdateRecord(); break;
    case platform::DataEvent::CheckBrowseMode: CheckBrowseMode(); break;
    case platform::DataEvent::FocusControl: FocusControl(field); break;
    default: break;
    }
}

// --- Field data link ---------------------------------------------------------------------

void FieldDataLink::SetFieldName(const std::string& name)
{
    fieldName_ = name;
    UpdateField();
}

void FieldDataLink::UpdateField()
{
    Field* f = nullptr;
    // FieldByName raises an error for an unknown name, which leaves the previous field in place.
    if (Active() && !fieldName_.empty()) f = &GetDataSet()->FieldByName(fieldName_);
    if (f != field_) {
        field_ = f;
        // Pending text belonged to the former field and must not be written into the new one.
        modified_ = false;
        RecordChanged(nullptr);
    }
}

bool FieldDataLink::CanModify() const { return !ReadOnly() && field_ && field_->CanModify(); }

void FieldDataLink::Reset() { RecordChanged(nullptr); }

void FieldDataLink::ActiveChanged()
{
    UpdateField();
    if (OnActiveChange) OnActiveChange(*this);
}

void FieldDataLink::EditingChanged()
{
    if (OnEditingChange) OnEditingChange(*this);
}

// The field is looked up again by name, since a layout change may have replaced the field object.
void FieldDataLink::LayoutChanged() { UpdateField(); }

void FieldDataLink::RecordChanged(Field* field)
{
    // A null field stands for the whole record and so concerns this link as well.
    if (field && field != field_) return;
    if (OnDataChange) OnDataChange(*this);
    modified_ = false;
}

void FieldDataLink::UpdateData()
{
    // Text the user did not touch is not written back, so leaving a control does not mark the
    // record as changed.
    if (!modified_) return;
    if (field_ && OnUpdateData) OnUpdateData(*this);
    modified_ = false;
}

}  // namespace platform
