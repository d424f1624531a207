// The data sources' walks, field access and published tables.
#include "report/core/qm_dataset.h"

#include <memory>

#include "platform/rtl/classregistry.h"
#include "platform/rtl/format.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "report/core/qm_resourcestrings.h"
#include "report/core/qm_utils.h"

// Only the concrete sources are registered. TQmDataset has pure virtual Active, GetFieldValue and
// GetFieldsList.
SERVIORA_REGISTER_CLASS(TQmUserDataset);
SERVIORA_REGISTER_CLASS(TQmDBDataSet);

// The Default values equal the members' initial values in the class.
void TQmDataset::Published(TPublished<TQmDataset>& p) {
    p.Property("DictionaryKey", &TQmDataset::DictionaryKey, &TQmDataset::SetDictionaryKey);
    p.Property("RangeBegin", &TQmDataset::RangeBegin, &TQmDataset::SetRangeBegin).Default(qmrbFirst);
    p.Property("RangeEnd", &TQmDataset::RangeEnd, &TQmDataset::SetRangeEnd).Default(qmreLast);
    p.Property("RangeEndCount", &TQmDataset::RangeEndCount, &TQmDataset::SetRangeEndCount).Default(0);
}

// TQmDBDataSet::Init does not call this, so OnInit only fires for other sources.
void TQmDataset::Init() {
    if (onInit_) onInit_(this);
}

void TQmDataset::First() {
    // The counter is reset before the handler runs, so OnFirst sees RecordNo 0.
    recordNo_ = 0;
    if (onFirst_) onFirst_(this);
}

// The counter rises before the check. With RangeEndCount 2, the second Next makes RecordNo 2, so
// OnNext is skipped and Eof turns true.
void TQmDataset::Next() {
    ++recordNo_;
    if (!CountReached() && onNext_) onNext_(this);
}

void TQmDataset::Prior() {
    --recordNo_;
    if (onPrior_) onPrior_(this);
}

// Without a count range `eof` starts false, so for a TQmUserDataset the OnCheckEOF handler alone
// decides where the walk ends.
bool TQmDataset::Eof() {
    bool eof = CountReached();
    if (onCheckEOF_) onCheckEOF_(this, eof);
    return eof;
}

void TQmUserDataset::GetFieldValue(const AnsiString& fieldName, bool /*convertNulls*/, Variant& value) {
    // The value is reset first, so without a handler every field reads as an unassigned Variant;
    // `convertNulls` is not applied here.
    value = Variant();
    if (onGetFieldValue_) onGetFieldValue_(this, fieldName, value);
}

void TQmUserDataset::GetFieldsList(TStrings* list) {
    // The list is not cleared here, so the handler sees whatever the caller passed in.
    if (onGetFieldsList_) onGetFieldsList_(this, list);
}

void TQmUserDataset::Published(TPublished<TQmUserDataset>& p) {
    PublishWalkEvents(p);
    p.Property("OnGetFieldValue", &TQmUserDataset::OnGetFieldValue, &TQmUserDataset::SetOnGetFieldValue);
    p.Property("OnGetFieldsList", &TQmUserDataset::OnGetFieldsList, &TQmUserDataset::SetOnGetFieldsList);
}

// Dropping the dataset also removes the free notification, so a later free of the dataset does not
// notify this object.
TQmDBDataSet::~TQmDBDataSet() { SetDataSet(nullptr); }

void TQmDBDataSet::WatchForClose(TDataSet* data) {
    // The source and link are made once and reused by later walks.
    if (!closeWatch_) {
        watchSource_ = std::make_unique<TDataSource>(nullptr);
        closeWatch_ = std::make_unique<CloseWatch>();
        closeWatch_->SetDataSource(watchSource_.get());
    }
    watchSource_->SetDataSet(data);
    // The flag is cleared after the switch, so only closes heard from now on count.
    closeWatch_->closed = false;
}

// A dataset closed and opened again, or another one put in its place,
// would start the walk over: rows printed twice or missing.
bool TQmDBDataSet::ClosedInWalk() const {
    // Outside a walk that found the dataset open, nothing counts as lost. Inside one, a dataset
    // now gone or closed, a close heard even if it was reopened since, or a different dataset set
    // on this source all count.
    return walkingOpen_ && (!(dataSet_ && dataSet_->Active()) || closeWatch_->closed ||
                            watchSource_->DataSet() != dataSet_);
}

void TQmDBDataSet::SetDataSet(TDataSet* v) {
    // Setting the same dataset again changes nothing, so the notification is not removed and
    // re-added.
    if (v == dataSet_) return;
    if (dataSet_) dataSet_->RemoveFreeNotification(this);
    dataSet_ = v;
    if (dataSet_) dataSet_->FreeNotification(this);
}

void TQmDBDataSet::Notification(TComponent* component, TOperation operation) {
    TQmDataset::Notification(component, operation);
    // Clearing the pointer makes ClosedInWalk true during a walk and makes Checked raise EDSError
    // from then on.
    if (operation == opRemove && component == dataSet_) dataSet_ = nullptr;
}

TDataSet* TQmDBDataSet::Checked() const {
    if (!dataSet_) throw EDSError(LoadReportString(qmsUnableToOpenDataset) + Name());
    return dataSet_;
}

void TQmDBDataSet::Open() {
    // With OpenDataSet false the dataset is neither opened nor checked, so a missing one does not
    // raise here, and OnOpen still runs.
    if (openDataSet_) Checked()->Open();
    if (onOpen_) onOpen_(this);
}

void TQmDBDataSet::OpenToRead() {
    // The check runs before the base OpenToRead, so a lost dataset is reported instead of being
    // quietly reopened at its first row.
    CheckNotLostInWalk();
    TQmDataset::OpenToRead();
}

void TQmDBDataSet::CheckNotLostInWalk() const {
    if (ClosedInWalk())
        throw EDSError(Format("数据源“%s”的数据在报表取数途中被关闭或释放，其后的行没有打印：报表不完整，无法生成。",
                              {Name()}));
}

void TQmDBDataSet::Init() {
    // The previous walk's state is dropped before Open, so an OnOpen handler that reads fields is
    // not stopped by a stale close.
    walkingOpen_ = false;
    Open();
    TDataSet* data = Checked();
    startBookmark_.reset();
    // A closed dataset gets no bookmark, and First, Last and Next then skip their
    // qmrbCurrent/qmreCurrent moves.
    if (data->Active()) startBookmark_ = data->Bookmark();
    WatchForClose(data->Active() ? data : nullptr);
    walkingOpen_ = data->Active();
    pastEnd_ = false;
}

void TQmDBDataSet::Exit() {
    // This is read before walkingOpen_ is cleared, because ClosedInWalk depends on that flag.
    const bool closedInWalk = ClosedInWalk();
    walkingOpen_ = false;
    if (watchSource_) watchSource_->SetDataSet(nullptr);
    // For a lost dataset, Checked would raise and a bookmark could point nowhere, so only OnClose
    // runs.
    if (closedInWalk) {
        startBookmark_.reset();
        if (onClose_) onClose_(this);
        return;
    }
    TDataSet* data = Checked();
    // Without a Current range edge the cursor stays where the walk left it. For example, with
    // First to Last it stays on the last record.
    if (startBookmark_ && (RangeBegin() == qmrbCurrent || RangeEnd() == qmreCurrent))
        data->GotoBookmark(*startBookmark_);
    startBookmark_.reset();
    if (onClose_) onClose_(this);
    // The handler may have freed the dataset, which then is no longer ours.
    if (closeDataSet_ && dataSet_) dataSet_->Close();
}

void TQmDBDataSet::First() {
    CheckNotLostInWalk();
    TDataSet* data = Checked();
    // With qmrbDefault, or with qmrbCurrent but no bookmark, the cursor is not moved.
    if (RangeBegin() == qmrbFirst) data->First();
    if (RangeBegin() == qmrbCurrent && startBookmark_) data->GotoBookmark(*startBookmark_);
    pastEnd_ = false;
    // The base First runs after positioning, so OnFirst sees the first record and RecordNo 0.
    TQmDataset::First();
}

void TQmDBDataSet::Last() {
    CheckNotLostInWalk();
    TDataSet* data = Checked();
    if (RangeEnd() == qmreLast) data->Last();
    if (RangeEnd() == qmreCurrent && startBookmark_) data->GotoBookmark(*startBookmark_);
    // This makes Eof report the end right after Last.
    pastEnd_ = true;
}

void TQmDBDataSet::Next() {
    CheckNotLostInWalk();
    TDataSet* data = Checked();
    pastEnd_ = false;
    // With qmreCurrent the walk ends on the record it started from. If the start record was row 5
    // and the range begins at First, rows 1 to 5 are walked; on row 5 Next sets pastEnd_, moves
    // nothing and leaves RecordNo as it is.
    if (RangeEnd() == qmreCurrent && startBookmark_ && data->CompareBookmarks(data->Bookmark(), *startBookmark_) == 0) {
        pastEnd_ = true;
        return;
    }
    data->Next();
    TQmDataset::Next();
}

void TQmDBDataSet::Prior() {
    CheckNotLostInWalk();
    Checked()->Prior();
    TQmDataset::Prior();
}

bool TQmDBDataSet::Eof() {
    CheckNotLostInWalk();
    // A source without a dataset raises here, before any handler runs.
    Checked();
    // OnCheckEOF may close or free the dataset: it is looked at afterwards.
    if (TQmDataset::Eof() || pastEnd_) return true;
    CheckNotLostInWalk();
    return Checked()->Eof();
}

void TQmDBDataSet::GetFieldValue(const AnsiString& fieldName, bool convertNulls, Variant& value) {
    CheckNotLostInWalk();
    TField* field = Checked()->FindField(fieldName);
    if (!field) return;
    // Fields with an OnGetText handler and 64-bit integers come back as their display string; all
    // others come back as their raw value.
    value = field->OnGetText() || field->DataType() == ftLargeint ? Variant(field->DisplayText()) : field->Value();
    if (!VarIsNull(value) || !convertNulls) return;
    // With convertNulls, a Null string becomes "", a Null boolean becomes False, and any other
    // Null becomes 0.
    switch (field->DataType()) {
    case ftString:
    case ftWideString: value = AnsiString(); break;
    case ftBoolean: value = false; break;
    default: value = 0; break;
    }
}

bool TQmDBDataSet::FieldIsNull(const AnsiString& fieldName) {
    TField* field = Checked()->FindField(fieldName);
    // An unknown field reads as not null here, whereas the base class answers true.
    return field && field->IsNull();
}

int TQmDBDataSet::FieldWidth(const AnsiString& fieldName) {
    TField* field = Checked()->FindField(fieldName);
    return field ? field->DisplayWidth() : 0;
}

void TQmDBDataSet::GetFieldsList(TStrings* list) {
    list->Clear();
    // Without a dataset the cleared list stays empty instead of raising.
    if (!dataSet_) return;
    try {
        dataSet_->GetFieldNames(list);
    } catch (const EConvertError&) {
        // A dataset whose own list fails on a column still has its fields
        // or field definitions.
        dataSet_->TDataSet::GetFieldNames(list);
    }
}

bool TQmDBDataSet::IsBlobField(const AnsiString& fieldName) {
    // No dataset or no such field answers false instead of raising.
    TField* field = dataSet_ ? dataSet_->FindField(fieldName) : nullptr;
    if (!field) return false;
    switch (field->DataType()) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary: return true;
    default: return false;
    }
}

namespace {

// Picture fields written by some programs start with 1, 256 and the
// length of what follows; the picture itself comes after.
void SkipPictureBlobHeader(TStream* blob) {
    const Int64 size = blob->Size();
    // The header is two Words and an Integer, 8 bytes in all. For example, a 1008-byte blob
    // holding 1, 256, 1000 is left at position 8; any other start is rewound to 0.
    if (size < 8) return;
    Word first = 0, second = 0;
    Integer length = 0;
    blob->ReadBuffer(&first, 2);
    blob->ReadBuffer(&second, 2);
    blob->ReadBuffer(&length, 4);
    if (first != 1 || second != 256 || length != size - 8) blob->SetPosition(0);
}

}  // namespace

void TQmDBDataSet::AssignBlobTo(const AnsiString& fieldName, TObject* target) {
    TDataSet* dataSet = Checked();
    TField* field = dataSet->FieldByName(fieldName);
    if (auto* persistent = dynamic_cast<TPersistent*>(target)) {
        try {
            // Assignment is tried first. EConvertError falls back to streaming only for targets
            // that load from streams, and any other target gets the error rethrown.
            persistent->Assign(field);
        } catch (const EConvertError&) {
            auto* persist = dynamic_cast<IStreamPersist*>(target);
            if (!persist) throw;
            std::unique_ptr<TStream> blob(dataSet->CreateBlobStream(field));
            SkipPictureBlobHeader(blob.get());
            persist->LoadFromStream(blob.get());
        }
    } else if (auto* stream = dynamic_cast<TStream*>(target)) {
        std::unique_ptr<TStream> blob(dataSet->CreateBlobStream(field));
        stream->CopyFrom(blob.get(), 0);
        // The target is rewound so its reader starts at the copied bytes.
        stream->SetPosition(0);
    }
}

void TQmDBDataSet::Published(TPublished<TQmDBDataSet>& p) {
    p.Property("DataSet", &TQmDBDataSet::DataSet, &TQmDBDataSet::SetDataSet);
    // The defaults match the initial values of openDataSet_ and closeDataSet_.
    p.Property("OpenDataSet", &TQmDBDataSet::OpenDataSet, &TQmDBDataSet::SetOpenDataSet).Default(true);
    p.Property("CloseDataSet", &TQmDBDataSet::CloseDataSet, &TQmDBDataSet::SetCloseDataSet).Default(false);
    p.Property("OnOpen", &TQmDBDataSet::OnOpen, &TQmDBDataSet::SetOnOpen);
    p.Property("OnClose", &TQmDBDataSet::OnClose, &TQmDBDataSet::SetOnClose);
    PublishWalkEvents(p);
}
