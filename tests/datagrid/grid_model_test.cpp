// A list grid with an always-shown editor over a query of the service
// orders, driven by seeded random sequences of keys, clicks, title-click
// sorts, filter-row filters, re-queries, edits and finds. After every step
// the grid is checked against a plain model of the rows: the current record
// and column, the editor's cell and text, the markers and the order of the
// rows under them, and every row's values. A failing sequence is cut down to
// the shortest one that still fails, and printed with its seed.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>

#include "datagrid/DBGridVynFilterEdit.h"
#include "platform/rtl/codepage.h"
#include "tests/datagrid/list_grid_fixture.h"

namespace {

class TModelGrid : public TListGrid {
    SERVIORA_CLASS(TModelGrid, TListGrid)
public:
    using TListGrid::TListGrid;
    using TListGrid::StopFilterEdit;
};

// The statement with the line the filter row rewrites.
const char* const kStatement = "SELECT 编号, 品牌, 型号, 价格 FROM 流水记录 WHERE\r\n/*FILTER*/ (1=1)\r\n";
const char* const kColumnNames[] = {"编号", "品牌", "型号", "价格"};
constexpr int kColumns = 4;
constexpr int kModelColumn = 2;  // 型号: edits go there; no title sorts by it
constexpr int kPriceColumn = 3;
constexpr int kRows = 30;
// Brands whose order differs between byte order and the local text order,
// and characters whose second bytes are one letter's code in either case.
const char* const kBrands[] = {"华为", "苹果", "三星", "小米", "apple", "Bird", "亂", "乊"};

enum class Act { Down, Up, PageDown, PageUp, Tab, BackTab, Click, TitleClick, Filter, Requery, Edit, Find };

struct Step {
    Act act;
    int a = 0;
    int b = 0;
};

std::string Describe(const Step& step) {
    switch (step.act) {
    case Act::Down: return "Down";
    case Act::Up: return "Up";
    case Act::PageDown: return "PageDown";
    case Act::PageUp: return "PageUp";
    case Act::Tab: return "Tab";
    case Act::BackTab: return "Shift+Tab";
    case Act::Click: return "click row " + std::to_string(step.a) + " from the current, column " + std::to_string(step.b);
    case Act::TitleClick: return "title click on column " + std::to_string(step.a);
    case Act::Filter: return step.a < 0 ? "filter row cleared" : "filter row: price >" + std::to_string(step.a);
    case Act::Requery: return "re-query";
    case Act::Edit: return "type m" + std::to_string(step.a) + " and post";
    case Act::Find: return "find row " + std::to_string(step.a) + ", column " + std::to_string(step.b);
    }
    return {};
}

struct Order {
    AnsiString number, brand, model;
    int price = 0;
};

// The rows as the grid must show them.
struct Model {
    std::vector<Order> rows;  // in reading order
    int priceAbove = -1;      // the filter row's condition, when not negative
    int sortColumn = -1;
    bool descending = false;
    AnsiString current;
    int column = 0;

    // The numbers of the rows the filter lets through, sorted as the marker
    // says: text in the local text order, ties in reading order.
    std::vector<AnsiString> Numbers() const {
        std::vector<const Order*> shown;
        for (const Order& row : rows)
            if (row.price > priceAbove) shown.push_back(&row);
        const auto key = [this](const Order* row) { return sortColumn == 0 ? row->number : row->brand; };
        std::stable_sort(shown.begin(), shown.end(), [&](const Order* x, const Order* y) {
            if (sortColumn < 0) return false;
            const int order = sortColumn == kPriceColumn ? (x->price > y->price) - (x->price < y->price)
                                                         : UpperCase(key(x)).compare(UpperCase(key(y)));
            return descending ? order > 0 : order < 0;
        });
        std::vector<AnsiString> numbers;
        for (const Order* row : shown) numbers.push_back(row->number);
        return numbers;
    }
    int Index() const {
        const std::vector<AnsiString> numbers = Numbers();
        return int(std::find(numbers.begin(), numbers.end(), current) - numbers.begin());
    }
    Order& Row(const AnsiString& number) {
        return *std::find_if(rows.begin(), rows.end(), [&](const Order& row) { return row.number == number; });
    }
    TSortMarkerVyn Marker(int column) const {
        return column != sortColumn ? smNoneVyn : descending ? smUpVyn : smDownVyn;
    }
};

std::vector<Step> RandomSteps(unsigned seed, int count) {
    std::mt19937 random(seed);
    const auto draw = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const Act weighted[] = {Act::Down,  Act::Down,       Act::Down,       Act::Up,     Act::Up,      Act::PageDown,
                            Act::PageUp, Act::Tab,       Act::BackTab,    Act::Click,  Act::Click,   Act::TitleClick,
                            Act::TitleClick, Act::Filter, Act::Requery,   Act::Edit,   Act::Edit,    Act::Find};
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) {
        Step step{weighted[draw(0, int(std::size(weighted)) - 1)]};
        const int titled[] = {0, 1, kPriceColumn};
        switch (step.act) {
        case Act::Click: step.a = draw(-3, 3), step.b = draw(0, kColumns - 1); break;
        case Act::TitleClick: step.a = titled[draw(0, 2)]; break;
        case Act::Filter: step.a = draw(0, 3) == 0 ? -1 : draw(10, 60); break;
        case Act::Edit: step.a = draw(0, 99); break;
        case Act::Find: step.a = draw(0, kRows - 1), step.b = draw(0, kColumns - 1); break;
        default: break;
        }
        steps.push_back(step);
    }
    return steps;
}

class GridModelTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        db_ = std::make_unique<ServiceOrders>();
    }
    void TearDown() override {
        ControlTest::TearDown();
        db_.reset();
    }

    // Runs the steps on a new grid over the rows of `seed`; answers the
    // first difference from the model, or nothing.
    std::optional<std::string> Run(unsigned seed, const std::vector<Step>& steps) {
        Model model;
        std::mt19937 random(seed);
        db_->Exec("DELETE FROM 流水记录");
        for (int i = 0; i < kRows; ++i) {
            const AnsiString digits = IntToStr(i + 1);
            const AnsiString number = AnsiString(4 - digits.size(), '0') + digits;
            const AnsiString brand = kBrands[random() % std::size(kBrands)];
            const int price = int(random() % 100) + 1;
            model.rows.push_back({number, brand, "X" + IntToStr(i), price});
            db_->Exec("INSERT INTO 流水记录 (编号, 品牌, 型号, 价格) VALUES ('" + number + "', '" + brand + "', 'X" +
                      IntToStr(i) + "', " + IntToStr(price) + ")");
        }
        Show();
        model.current = model.rows.front().number;
        std::optional<std::string> failure = Check(model);
        for (std::size_t i = 0; i < steps.size() && !failure; ++i) {
            Perform(steps[i], model);
            ProcessMessages();
            failure = Check(model);
            if (failure) *failure = "after step " + std::to_string(i + 1) + " (" + Describe(steps[i]) + "): " + *failure;
        }
        Hide();
        return failure;
    }

    // The shortest sequence found that still fails, dropping runs of steps
    // and then single steps while the failure stays.
    std::vector<Step> Shorten(unsigned seed, std::vector<Step> steps) {
        int runs = 0;
        for (std::size_t chunk = steps.size() / 2; chunk >= 1 && runs < 150; chunk /= 2) {
            for (std::size_t from = 0; from + chunk <= steps.size() && runs < 150;) {
                std::vector<Step> shorter = steps;
                shorter.erase(shorter.begin() + long(from), shorter.begin() + long(from + chunk));
                ++runs;
                if (Run(seed, shorter))
                    steps = std::move(shorter);
                else
                    from += chunk;
            }
        }
        return steps;
    }

    void Show() {
        query_ = db_->Open("SELECT 编号 FROM 流水记录");
        query_->Close();
        query_->SQL()->SetText(kStatement);
        query_->Open();
        source_ = std::make_unique<TDataSource>(nullptr);
        source_->SetDataSet(query_.get());
        form_ = NewForm(520, 280);
        grid_ = Place<TModelGrid>(form_, 0, 0, 500, 230);
        grid_->ColumnDefValues()->Title()->SetTitleButton(true);
        for (const char* name : kColumnNames) {
            TColumnVyn* column = grid_->Columns()->Add();
            column->SetFieldName(name);
            column->SetWidth(90);
        }
        grid_->Columns()->Items(kModelColumn)->Title()->SetTitleButton(false);
        grid_->SetOptions(grid_->Options() + TDBGridOptions{dgAlwaysShowEditor});
        grid_->SetOptionsVyn(grid_->OptionsVyn() + TDBGridVynOptions{dghAutoSortMarking});
        grid_->SetSortLocal(true);
        grid_->STFilter()->SetVisible(true);
        grid_->STFilter()->SetLocal(false);
        grid_->SetDataSource(source_.get());
        form_->Show();
        ProcessMessages();
        grid_->SetFocus();
        ProcessMessages();
    }
    void Hide() {
        delete form_;
        form_ = nullptr;
        grid_ = nullptr;
        ProcessMessages();
        source_.reset();
        query_.reset();
    }

    POINT Centre(int col, int row) const {
        const TRect cell = grid_->CellRect(col, row);
        return POINT{(cell.left + cell.right) / 2 + (++clicks_ % 2 ? -5 : 5), (cell.top + cell.bottom) / 2};
    }
    void Click(POINT p) {
        SimulateClick(grid_->Handle(), p);
        ProcessMessages();
    }
    static void Chord(int modifier, int vk) {
        SimulateKey(modifier, true);
        Key(vk);
        SimulateKey(modifier, false);
    }

    void Perform(const Step& step, Model& model) {
        const std::vector<AnsiString> numbers = model.Numbers();
        const int index = model.Index();
        const int last = int(numbers.size()) - 1;
        const auto moveTo = [&](int target, int vk) {
            if (target == index || target < 0 || target > last) return;
            Key(vk);
            model.current = numbers[std::size_t(target)];
        };
        const int page = grid_->VisibleDataRowCount();
        switch (step.act) {
        case Act::Down: return moveTo(index + 1, VK_DOWN);
        case Act::Up: return moveTo(index - 1, VK_UP);
        case Act::PageDown: return moveTo(std::min(index + page, last), VK_NEXT);
        case Act::PageUp: return moveTo(std::max(index - page, 0), VK_PRIOR);
        case Act::Tab:
            if (model.column == kColumns - 1) return;
            Key(VK_TAB);
            ++model.column;
            return;
        case Act::BackTab:
            if (model.column == 0) return;
            Chord(VK_SHIFT, VK_TAB);
            --model.column;
            return;
        case Act::Click: {
            const int row = grid_->Row() + step.a;
            const int top = grid_->TopDataOffset();
            if (row < top || row >= top + page || index + step.a < 0 || index + step.a > last) return;
            if (step.a == 0 && step.b == model.column) return;  // the editor's own cell
            Click(Centre(grid_->DataToRawColumn(step.b), row));
            model.current = numbers[std::size_t(index + step.a)];
            model.column = step.b;
            return;
        }
        case Act::TitleClick:
            Click(Centre(grid_->DataToRawColumn(step.a), 0));
            model.descending = model.sortColumn == step.a && !model.descending;
            model.sortColumn = step.a;
            return;
        case Act::Filter:
            grid_->StartFilterEdit(kPriceColumn);
            ProcessMessages();
            grid_->FilterEditor()->SetText(step.a < 0 ? AnsiString() : ">" + IntToStr(step.a));
            Key(VK_RETURN);
            grid_->StopFilterEdit();
            grid_->SetFocus();
            // Editing the price's filter cell took the grid to its column.
            model.column = kPriceColumn;
            model.priceAbove = step.a;
            model.current = model.Numbers().empty() ? AnsiString() : model.Numbers().front();
            return;
        case Act::Requery:
            query_->Close();
            query_->Open();
            model.current = numbers.front();
            return;
        case Act::Edit: {
            TInplaceEdit* editor = grid_->InplaceEditor();
            if (model.column != kModelColumn || !editor || !editor->Visible()) return;
            const AnsiString text = "m" + IntToStr(step.a);
            SendMessage(editor->Handle(), EM_SETSEL, 0, -1);
            TypeChars(text);
            query_->Post();
            model.Row(model.current).model = text;
            return;
        }
        case Act::Find: {
            const AnsiString wanted = model.rows[std::size_t(step.a)].number;
            if (std::find(numbers.begin(), numbers.end(), wanted) == numbers.end()) return;
            // As the find dialog leaves a match: the record, then the column.
            query_->DisableControls();
            query_->Locate("编号", Variant(wanted), {});
            grid_->SelectColumnByIndex(step.b);
            query_->EnableControls();
            model.current = wanted;
            model.column = step.b;
            return;
        }
        }
    }

    std::optional<std::string> Check(const Model& model) {
        std::ostringstream out;
        for (int column = 0; column < kColumns; ++column)
            if (grid_->Columns()->Items(column)->Title()->SortMarker() != model.Marker(column))
                out << "the marker over column " << column << " is " << int(grid_->Columns()->Items(column)->Title()->SortMarker())
                    << ", the rows are sorted by column " << model.sortColumn << (model.descending ? " descending" : "")
                    << "; ";
        // The rows in the dataset's order, read without moving it.
        const std::vector<AnsiString> numbers = model.Numbers();
        std::vector<AnsiString> shown;
        const int saved = query_->ActiveRecordPosition();
        for (int position = 0; position < query_->RecordCount(); ++position) {
            query_->SetActiveRecordPosition(position);
            const AnsiString number = query_->FieldByName("编号")->AsString();
            shown.push_back(number);
            const auto row = std::find_if(model.rows.begin(), model.rows.end(),
                                          [&](const Order& order) { return order.number == number; });
            if (row == model.rows.end()) continue;
            if (query_->FieldByName("型号")->AsString() != row->model)
                out << "row " << number << " holds " << AnsiToUtf8(query_->FieldByName("型号")->AsString())
                    << " where " << AnsiToUtf8(row->model) << " was typed; ";
        }
        query_->SetActiveRecordPosition(saved);
        if (shown != numbers) {
            out << "the rows stand in the order";
            for (const AnsiString& n : shown) out << ' ' << n;
            out << " where the marker asks for";
            for (const AnsiString& n : numbers) out << ' ' << n;
            out << "; ";
        }
        const AnsiString current = query_->FieldByName("编号")->AsString();
        if (current != model.current) out << "the current record is " << current << ", not " << model.current << "; ";
        if (grid_->SelectedIndex() != model.column)
            out << "the current column is " << grid_->SelectedIndex() << ", not " << model.column << "; ";
        const int row = grid_->TopDataOffset() + grid_->DataLink()->ActiveRecord();
        if (grid_->Row() != row) out << "the grid's row is " << grid_->Row() << " where the record shows in " << row << "; ";
        TInplaceEdit* editor = grid_->InplaceEditor();
        if (!editor || !editor->Visible()) {
            out << "the always-shown editor is hidden; ";
        } else {
            const TRect cell = grid_->CellRect(grid_->DataToRawColumn(model.column), row);
            const TRect bounds = editor->BoundsRect();
            if (bounds.left != cell.left || bounds.top != cell.top)
                out << "the editor stands at (" << bounds.left << ", " << bounds.top << ") over the cell at ("
                    << cell.left << ", " << cell.top << "); ";
            const AnsiString text = query_->FieldByName(kColumnNames[model.column])->Text();
            if (editor->Text() != text)
                out << "the editor shows " << AnsiToUtf8(editor->Text()) << " for " << AnsiToUtf8(text) << "; ";
        }
        const std::string failure = out.str();
        if (failure.empty()) return std::nullopt;
        return failure;
    }

    std::unique_ptr<ServiceOrders> db_;
    std::unique_ptr<TADOQuery> query_;
    std::unique_ptr<TDataSource> source_;
    TForm* form_ = nullptr;
    TModelGrid* grid_ = nullptr;
    mutable int clicks_ = 0;
};

// SERVIORA_GRID_MODEL_SEED runs one seed of one's own choosing.
TEST_F(GridModelTest, RandomKeysClicksSortsFiltersRequeriesEditsAndFindsKeepTheGridTrue) {
    std::vector<unsigned> seeds = {1, 2, 3, 4, 5, 6, 7, 8};
    if (const char* chosen = std::getenv("SERVIORA_GRID_MODEL_SEED")) seeds = {unsigned(std::strtoul(chosen, nullptr, 10))};
    for (const unsigned seed : seeds) {
        const std::vector<Step> steps = RandomSteps(seed, 60);
        if (!Run(seed, steps)) continue;
        const std::vector<Step> shortest = Shorten(seed, steps);
        std::ostringstream sequence;
        for (const Step& step : shortest) sequence << "\n  " << Describe(step);
        ADD_FAILURE() << "seed " << seed << ": " << Run(seed, shortest).value_or("(passes when run alone)")
                      << "\nshortest failing sequence (" << shortest.size() << " steps):" << sequence.str();
    }
}

}  // namespace
