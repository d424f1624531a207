// Imports into a data-aware grid: the first byte chooses the importer
// (tab-separated text or the interchange format), whether every record or
// the selection is imported, and the answer to a value that cannot be
// assigned (skip all, or stop); the rest is the source. The dataset holds
// a column of each kind the importers convert to, and a lookup.
#include <memory>

#include "datagrid/DBGridVyn.h"
#include "datagrid/DBGridVynImport.h"
#include "datagrid/DBGridVynLib.h"
#include "fuzz/fuzz_gui.h"
#include "fuzz/fuzz_target.h"
#include "platform/data/field.h"
#include "platform/ui/dialogs.h"
#include "support/memory_dataset.h"

namespace {

struct DataGridLibrary {
    DataGridLibrary() { InitializeDataGridLibrary(); }
    ~DataGridLibrary() { FinalizeDataGridLibrary(); }
};

TField* AddField(TDataSet* dataSet, const char* name, TFieldType type) {
    auto* field = static_cast<TField*>(FieldClassOf(type)->Create(dataSet));
    field->SetFieldName(name);
    field->SetDataSet(dataSet);
    return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    FuzzStartGui();
    const std::uint8_t options = data[0];
    FuzzAnsweredDialogs answers(options & 4 ? mrNo : mrAll);
    DataGridLibrary library;
    TMemoryDataSet brands(nullptr);
    brands.AddColumn("Code", ftString, 4);
    brands.AddColumn("Name", ftString, 20);
    brands.AddRow({"N", "Nokia"});
    brands.Open();
    TMemoryDataSet phones(nullptr);
    const std::pair<const char*, TFieldType> columns[] = {
        {"Number", ftInteger},   {"Price", ftFloat}, {"Day", ftDate},   {"Empty", ftString},
        {"Returned", ftBoolean}, {"Note", ftString}, {"Photo", ftBlob}, {"BrandCode", ftString}};
    for (const auto& [name, type] : columns) {
        phones.AddColumn(name, type, type == ftString ? 20 : 0);
        AddField(&phones, name, type);
    }
    TField* brand = AddField(&phones, "Brand", ftString);
    brand->SetFieldKind(fkLookup);
    brand->SetLookupDataSet(&brands);
    brand->SetKeyFields("BrandCode");
    brand->SetLookupKeyFields("Code");
    brand->SetLookupResultField("Name");
    phones.AddRow({1, 2.5, "2024-01-02", Variant(), true, "a", Variant(), "N"});
    phones.AddRow({2, 3.5, "2024-02-03", Variant(), false, "b", Variant(), "M"});
    phones.Open();
    TDataSource source(nullptr);
    source.SetDataSet(&phones);
    const std::unique_ptr<TDBGridVyn> grid(TDBGridVyn::Create(nullptr));
    // The columns of the interchange golden files, the brand by its name.
    for (const char* name : {"Number", "Price", "Day", "Empty", "Returned", "Note", "Photo", "Brand"})
        grid->Columns()->Add()->SetFieldName(name);
    grid->SetDataSource(&source);
    TMemoryStream stream;
    stream.Write(data + 1, static_cast<Integer>(size - 1));
    stream.SetPosition(0);
    try {
        ImportDBGridVynFromStream(options & 2 ? TDBGridVynImportAsVCLDBIF::StaticClass()
                                              : TDBGridVynImportAsText::StaticClass(),
                                  grid.get(), &stream, options & 1);
    } catch (const Exception&) {
    }
    return 0;
}
