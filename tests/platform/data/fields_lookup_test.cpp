// Finding a dataset's field by name: the first field whose name matches
// with letter case ignored, as the list stands after fields are added,
// removed, moved and renamed.
#include <gtest/gtest.h>

#include <memory>

#include "platform/data/ado.h"
#include "platform/data/field.h"
#include "platform/rtl/sysutils.h"

namespace {

// The answer of a plain walk over the list.
TField* FirstNamed(const TFields* fields, const AnsiString& name) {
    for (int i = 0; i < fields->Count(); ++i)
        if (SameText(fields->Fields(i)->FieldName(), name)) return fields->Fields(i);
    return nullptr;
}

class FieldsLookupTest : public testing::Test {
protected:
    TField* Add(const AnsiString& name) {
        auto* field = new TStringField(query_.get());
        field->SetFieldName(name);
        field->SetDataSet(query_.get());
        return field;
    }

    // Every asked name, answered as the plain walk answers it.
    void ExpectFoundAsByWalking(const char* when) {
        const char* asked[] = {"brand", "BRAND", "Brand", "model", "MODEL", "价格", "价格x", "no", "", "Price",
                               "\x81" "a", "\x81" "A"};
        for (const char* name : asked)
            EXPECT_EQ(query_->Fields()->FindField(name), FirstNamed(query_->Fields(), name)) << when << ": " << name;
    }

    std::unique_ptr<TADOQuery> query_ = std::make_unique<TADOQuery>(nullptr);
};

TEST_F(FieldsLookupTest, FindsTheFirstFieldOfTheNameAsTheListChanges) {
    TField* brand = Add("Brand");
    TField* upperBrand = Add("BRAND");
    Add("价格");
    // A double-byte name whose trail byte is an ASCII letter: only the
    // letters of single-byte characters are folded.
    Add("\x81" "a");
    ExpectFoundAsByWalking("added");
    EXPECT_EQ(query_->FindField("bRaNd"), brand);
    EXPECT_EQ(query_->FindField("\x81" "A"), nullptr);

    upperBrand->SetIndex(0);
    ExpectFoundAsByWalking("moved");
    EXPECT_EQ(query_->FindField("brand"), upperBrand);

    upperBrand->SetFieldName("Model");
    ExpectFoundAsByWalking("renamed away");
    EXPECT_EQ(query_->FindField("brand"), brand);
    EXPECT_EQ(query_->FindField("MODEL"), upperBrand);

    Add("Price")->SetFieldName("model");
    ExpectFoundAsByWalking("renamed to a name taken");
    brand->SetDataSet(nullptr);
    ExpectFoundAsByWalking("removed");
    EXPECT_EQ(query_->FindField("brand"), nullptr);
    delete upperBrand;
    ExpectFoundAsByWalking("freed");
    delete brand;
}

}  // namespace
