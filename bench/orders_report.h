// The benchmark report: a page header, a master-data band of eight text
// objects (texts, an integer, a price with a display format, a date) and a
// page footer with the page number, over 50,000 service orders, which
// builds into 1,000 prepared pages.
#pragma once

#include <memory>

#include "bench/service_orders_db.h"
#include "report/core/qm_band.h"
#include "report/core/qm_dataset.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_units.h"

namespace orders_report {

using namespace service_orders;

constexpr int kOrders = 50000;

// Aliases give the fields plain names for the memo expressions to name, and Seq turns rowid into
// an integer column.
const char* const kQuery =
    "select 编号 as No, 品牌 as Brand, 型号 as Model, 顾客姓名 as Customer, 电话 as Phone, "
    "cast(rowid as integer) as Seq, 价格 as Price, 接待日期 as Received from 流水记录";

struct Column {
    const char* field;
    const char* format;
};
// One entry per kQuery alias, in the same order; an empty format leaves the field's text as it is.
constexpr Column kColumns[] = {{"No", ""},    {"Brand", ""}, {"Model", ""},         {"Customer", ""},
                               {"Phone", ""}, {"Seq", ""},   {"Price", "N#,##0.00"}, {"Received", "Dyyyy-mm-dd"}};

inline Integer Mm(double mm) { return ToInternalUnits(qmutMillimeters, mm); }

struct OrdersReport {
    // The query is opened before the report's dataset wraps it, and that dataset is named
    // "Orders", the name the master-data band and every field memo refer to.
    OrdersReport() {
        connection = Connect(kOrders);
        query = std::make_unique<TADOQuery>(nullptr);
        query->SetConnection(connection.get());
        query->SQL()->Add(kQuery);
        query->Open();
        source = TQmDBDataSet::Create(owner.get());
        source->SetName("Orders");
        source->SetDataSet(query.get());
        report = TQmReport::Create(owner.get());
        report->SetCompressLevel(qmzcFastest);
        report->SetShowProgress(false);
        report->ShowErrorBox = false;
        TQmReportPage* page = report->Pages()->AddReportPage();
        // Returns the band, so the master-data band can be given its dataset name; every band is
        // 180 mm wide.
        auto band = [page](TQmCustomBandView* made, double top, double height) {
            made->SetParentPage(page);
            made->Top = Mm(top);
            made->Height = Mm(height);
            made->Width = Mm(180);
            return made;
        };
        // Each memo is 5 mm high; its text is an expression, such as [Orders."Price"], shown with
        // the given display format.
        auto text = [page](double top, double left, double width, const AnsiString& memo, const AnsiString& format) {
            auto* view = TQmMemoView::Create();
            view->SetParentPage(page);
            view->Top = Mm(top);
            view->Left = Mm(left);
            view->Width = Mm(width);
            view->Height = Mm(5);
            view->Memo->SetText(memo);
            view->SetDisplayFormat(format);
        };
        band(TQmBandPageHeader::Create(), 0, 7);
        text(0, 0, 60, "Service orders", "");
        band(TQmBandMasterData::Create(), 10, 5)->SetDataSetName("Orders");
        // Eight columns of 22.5 mm fill the band's width: the last starts at 157.5 mm and ends at
        // 180 mm.
        for (int i = 0; i < 8; ++i)
            text(10, 22.5 * i, 22.5, AnsiString("[Orders.\"") + kColumns[i].field + "\"]", kColumns[i].format);
        band(TQmBandPageFooter::Create(), 20, 7);
        text(20, 0, 40, "Page [_Qm_Page]", "");
    }

    // Owns the dataset and the report, which are created with it, so the two are held here as
    // plain pointers.
    std::unique_ptr<TComponent> owner{TComponent::Create(nullptr)};
    std::unique_ptr<TADOConnection> connection;
    std::unique_ptr<TADOQuery> query;
    TQmDBDataSet* source = nullptr;
    TQmReport* report = nullptr;
};

}  // namespace orders_report
