// A grid on a form that inherits another: its designed columns are written
// only where they differ from the ancestor form's grid, and reading the
// written form over the ancestor's description gives the descendant's
// columns.
#include "platform/rtl/reader.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/writer.h"
#include "tests/datagrid/grid_fixture.h"

namespace {

// The ancestor form's description: one grid with two designed columns. Each case reads its own
// descendant from this same text.
const char* const kBaseForm = R"(object BaseForm: TForm
  object DBGridVyn1: TDBGridVyn
    Left = 0
    Top = 0
    Width = 400
    Height = 200
    Columns = <
      item
        FieldName = 'Number'
        Title.Caption = 'No.'
        Width = 80
      end
      item
        FieldName = 'Price'
        Width = 60
      end>
  end
end
)";

// Reads a text description into a new form with no owner; the caller owns the returned form.
std::unique_ptr<TForm> ReadForm(const std::string& description) {
    std::unique_ptr<TForm> form(TForm::Create(nullptr, 0));
    ReadComponentFromString(description, form.get());
    return form;
}

// Finds the grid by the component name used in kBaseForm.
TDBGridVyn* Grid(TForm* form) { return static_cast<TDBGridVyn*>(form->FindComponent("DBGridVyn1")); }

// Searches a parsed object's properties by name; returns nullptr when the property was not
// written.
const TFormProperty* FindProperty(const TFormObject& object, const std::string& name) {
    for (const TFormProperty& p : object.properties)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace

using GridInheritedFormTest = GridTest;

TEST_F(GridInheritedFormTest, ColumnsAreWrittenOnlyWhereTheyDifferFromTheAncestors) {
    FillPhones(2);
    phones_->Open();
    struct Case {
        const char* what;
        std::function<void(TDBGridVyn*)> change;
        bool written;
        int designedReadBack;
    };
    // Each case changes the descendant's grid. It gives whether Columns must be written and how
    // many designed columns reading back must yield; 0 means none, so the grid shows automatic
    // ones.
    const Case cases[] = {
        {"unchanged", [](TDBGridVyn*) {}, false, 2},
        {"a column made wider", [](TDBGridVyn* g) { g->Columns()->Items(1)->SetWidth(90); }, true, 2},
        {"a column added", [](TDBGridVyn* g) { g->Columns()->Add()->SetFieldName("Returned"); }, true, 3},
        {"the columns cleared", [](TDBGridVyn* g) { g->Columns()->Clear(); }, true, 0},
        // Automatic columns follow the data: none are written, the ancestor's
        // are cleared.
        {"automatic columns",
         [this](TDBGridVyn* g) {
             g->Columns()->Clear();
             g->SetDataSource(source_.get());
             // Binding the data source fills the cleared collection with one automatic column per
             // field, three here, and leaves it not customized.
             ASSERT_EQ(g->Columns()->Count(), 3);
             ASSERT_FALSE(g->Columns()->Customized());
         },
         true, 0},
    };
    auto ancestor = ReadForm(kBaseForm);
    // The ancestor's columns must count as designed; otherwise comparing the descendant against
    // them would prove nothing.
    ASSERT_TRUE(Grid(ancestor.get())->Columns()->Customized());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto descendant = ReadForm(kBaseForm);
        TDBGridVyn* grid = Grid(descendant.get());
        c.change(grid);

        TStringStream stream;
        // The descendant is written against the ancestor, so only its differences go out; the grid
        // comes out as an inherited child.
        stream.WriteDescendent(descendant.get(), ancestor.get());
        const std::string bytes = stream.DataString();
        const TFormObject written = ParseFormBinary(bytes);
        ASSERT_EQ(written.children.size(), 1u);
        EXPECT_EQ(written.children[0].kind, TFormObjectKind::Inherited);
        const TFormProperty* columns = FindProperty(written.children[0], "Columns");
        EXPECT_EQ(columns != nullptr, c.written);
        // Columns written with no designed ones must be an empty collection, which clears the
        // ancestor's columns when read.
        if (columns && c.designedReadBack == 0) {
            EXPECT_TRUE(columns->value.collectionItems.empty());
        }

        // The bytes are read over a fresh copy of the ancestor, as loading an inherited form does.
        auto readOver = ReadForm(kBaseForm);
        ReadComponentFromString(bytes, readOver.get());
        TDBGridColumnsVyn* read = Grid(readOver.get())->Columns();
        // Without designed columns the grid shows automatic ones.
        ASSERT_EQ(read->Customized(), c.designedReadBack > 0);
        if (!read->Customized()) continue;
        ASSERT_EQ(read->Count(), c.designedReadBack);
        for (int i = 0; i < read->Count(); ++i) {
            // Each column read back must match the descendant's own column in field name and
            // width.
            EXPECT_EQ(read->Items(i)->FieldName(), grid->Columns()->Items(i)->FieldName());
            EXPECT_EQ(read->Items(i)->Width(), grid->Columns()->Items(i)->Width());
        }
    }
}
