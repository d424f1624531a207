// The rule every built page keeps, cheap enough for any build test: no two
// objects of a prepared page cover each other unless their template objects
// did (two prints of one template object never may), and every page holds
// what its page header and page footer print, once.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "report/core/qm_band.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_pages.h"

struct LaidOutObject {
    AnsiString name, text;
    Integer left, top, right, bottom;
};

inline bool Covers(const LaidOutObject& a, const LaidOutObject& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every prepared page's objects with their names, texts and rectangles.
inline std::vector<std::vector<LaidOutObject>> LaidOutPages(TQmReport* report) {
    std::vector<std::vector<LaidOutObject>> pages;
    for (int i = 0; i < report->EndPages()->GetCount(); ++i) {
        TQmEndPage* prepared = report->EndPages()->GetPage(i);
        prepared->CreateObjects(report, false);
        std::vector<LaidOutObject> objects;
        for (const TQmView* view : prepared->Page()->GetObjects()) {
            AnsiString text = view->Memo->Text();
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            objects.push_back({view->Name(), text, view->Left, view->Top, view->Left + view->Width,
                               view->Top + view->Height});
        }
        prepared->FreeObjects();
        pages.push_back(std::move(objects));
    }
    return pages;
}

// The names of the objects (bands aside) that the template places over one
// another, each pair both ways round.
inline std::set<std::pair<AnsiString, AnsiString>> TemplateOverlaps(TQmReport* report) {
    std::set<std::pair<AnsiString, AnsiString>> pairs;
    for (int p = 0; p < report->Pages()->GetCount(); ++p) {
        const auto* page = dynamic_cast<TQmReportPage*>(report->Pages()->GetPage(p));
        if (!page) continue;
        std::vector<LaidOutObject> objects;
        for (const TQmView* view : page->GetObjects())
            if (!dynamic_cast<const TQmCustomBandView*>(view))
                objects.push_back({view->Name(), {}, view->Left, view->Top, view->Left + view->Width,
                                   view->Top + view->Height});
        for (const LaidOutObject& a : objects)
            for (const LaidOutObject& b : objects)
                if (a.name != b.name && Covers(a, b)) pairs.insert({a.name, b.name});
    }
    return pairs;
}

// What a page breaks of the rule: objects covering each other that the
// template kept apart, and each of `once` (names of the objects of the page
// header or footer) missing or printed more than once. Empty when it holds.
inline std::vector<std::string> LayoutFaults(const std::vector<LaidOutObject>& page,
                                             const std::set<std::pair<AnsiString, AnsiString>>& overlaps,
                                             const std::vector<AnsiString>& once) {
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < page.size(); ++i)
        for (std::size_t j = i + 1; j < page.size(); ++j)
            if (Covers(page[i], page[j]) && !overlaps.contains({page[i].name, page[j].name}))
                faults.push_back("\"" + page[i].text + "\" covers \"" + page[j].text + "\"");
    for (const AnsiString& name : once) {
        const auto count = std::count_if(page.begin(), page.end(), [&](const LaidOutObject& o) { return o.name == name; });
        if (count != 1) faults.push_back(name + " printed " + std::to_string(count) + " times");
    }
    return faults;
}
