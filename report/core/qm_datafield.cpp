// Resolving data-field references to a data source and a field.
#include "report/core/qm_datafield.h"

#include <memory>
#include <vector>

#include "platform/rtl/moduleregistry.h"
#include "platform/rtl/stringlist.h"
#include "report/core/qm_class.h"
#include "report/core/qm_dictionary.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_utils.h"

namespace {

// Parts between the dots that come before the first double quote; from
// the quote on the text is one part.
std::vector<AnsiString> ReferenceParts(const AnsiString& reference) {
    // When the text has no double quote, find returns npos, so every dot counts as less than it
    // and splits. For example, in Form.Src."a.b" the quote is at 9 and the dots at 4 and 8 split
    // the text, but the dot at 11 does not, giving Form, Src and "a.b".
    const std::size_t quote = reference.find('"');
    std::vector<AnsiString> parts;
    std::size_t begin = 0;
    for (std::size_t dot = reference.find('.'); dot != AnsiString::npos && dot < quote; dot = reference.find('.', begin)) {
        parts.push_back(reference.substr(begin, dot - begin));
        begin = dot + 1;
    }
    // The text after the last splitting dot is always pushed, so even an empty reference yields
    // one part.
    parts.push_back(reference.substr(begin));
    return parts;
}

TQmDataset* SourceIn(TComponent* container, const AnsiString& name) {
    return container ? dynamic_cast<TQmDataset*>(container->FindComponent(name)) : nullptr;
}

}  // namespace

AnsiString ParseDataField(TQmReport* report, const AnsiString& reference, TQmDataset*& source) {
    const std::vector<AnsiString> parts = ReferenceParts(reference);
    // The number of parts picks where the source is looked up. One part keeps the caller's source,
    // two search the report owner, three search a global component, and four search a component of
    // a global component. Five or more return "" and leave `source` untouched.
    switch (parts.size()) {
    case 1: break;
    // A null report means a null owner, so SourceIn gives nullptr and the result is "".
    case 2: source = SourceIn(report ? report->Owner() : nullptr, parts[0]); break;
    case 3: source = SourceIn(FindGlobalComponent(parts[0]), parts[1]); break;
    case 4: {
        TComponent* form = FindGlobalComponent(parts[0]);
        // For Form.Frame.Src."F", the container searched is Frame inside the global Form.
        source = SourceIn(form ? form->FindComponent(parts[1]) : nullptr, parts[2]);
        break;
    }
    default: return {};
    }
    // With one part the caller's own `source` is used, and a null one gives "". Only the last part
    // is stripped of quotes and looked up as the field name.
    return source ? FindDatasetField(report, source, RemoveQuotes(parts.back())) : AnsiString();
}

AnsiString FindDatasetField(TQmReport* report, TQmDataset* source, const AnsiString& name) {
    TQmDataDictionary* dictionary = report ? report->DataDictionary() : nullptr;
    AnsiString field;
    // A dictionary alias wins over the raw field list. A source with an empty key skips the
    // dictionary altogether.
    if (dictionary && !source->DictionaryKey().empty() &&
        dictionary->FindFieldAlias(source->DictionaryKey(), name, field))
        return field;
    // The list is freed by unique_ptr even if GetFieldsList throws.
    auto fields = std::unique_ptr<TStringList>(TStringList::Create());
    source->GetFieldsList(fields.get());
    return fields->IndexOf(name) >= 0 ? name : AnsiString();
}

// `report` is dereferenced on the non-count path and in the error handler, so callers pass a real
// report.
void CreateBandDataset(TQmReport* report, const AnsiString& text, bool isCount, TQmDataset*& source) {
    if (isCount) {
        auto* counted = TQmUserDataset::Create(nullptr);
        // A count range ends the walk through CountReached. For text "3", the third Next brings
        // RecordNo to 3, so Eof is true.
        counted->SetRangeEnd(qmreCount);
        counted->SetRangeEndCount(StrToInt(text));
        source = counted;
    } else {
        TComponent* owner = report->Owner();
        source = owner ? dynamic_cast<TQmDataset*>(owner->FindComponent(text)) : nullptr;
    }
    // When no source is found, nothing is initialised and `source` stays nullptr.
    if (!source) return;
    // An Init failure is recorded on the report instead of propagating, and `source` is still
    // handed back.
    try {
        source->Init();
    } catch (const Exception& e) {
        report->ErrorFlag = true;
        report->ErrorText = e.Message();
    }
}

TQmDataset* GetBandDataset(TQmReport* report) {
    const auto* band = dynamic_cast<const TQmCustomBandView*>(report->CurrentBand);
    const auto* page = dynamic_cast<const TQmReportPage*>(report->CurrentPage);
    // Both casts must succeed, since the band type and the page's band list come from them.
    if (!band || !page) return nullptr;
    auto sourceOf = [page](TQmBandType kind) -> TQmDataset* {
        const TQmCustomBandView* found = page->FindBand(kind);
        return found ? found->Dataset : nullptr;
    };
    TQmDataset* source = nullptr;
    switch (band->BandType) {
    case qmbtReportTitle: case qmbtReportSummary: case qmbtPageHeader: case qmbtPageFooter: case qmbtMasterData:
    case qmbtColumnHeader: case qmbtColumnFooter: case qmbtGroupHeader: case qmbtGroupFooter:
        source = sourceOf(qmbtMasterData);
        break;
    case qmbtDetailData: source = sourceOf(qmbtDetailData); break;
    case qmbtCrossData: case qmbtCrossFooter: source = sourceOf(qmbtCrossData); break;
    // Band types not listed, such as any other kind, fall back to the report's own dataset.
    default: source = report->Dataset();
    }
    // The cast turns a TQmUserDataset into nullptr, so only database sources come back.
    return dynamic_cast<TQmDBDataSet*>(source);
}
