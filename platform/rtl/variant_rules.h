// Internal to the Variant implementation: the kinds the rule tables are
// written in, the typed conversions the operators share, the custom-type
// look-up, and the inside of a Variant (its storage and array payload).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/variant.h"

class TCustomVariantType;

namespace variant_rules {

// Type codes grouped as the rule tables see them.
enum class Kind {
    Empty,
    Null,
    Int,       // Smallint, Integer, ShortInt, Byte, Word
    Int64,     // LongWord, Int64
    Real,      // Single, Double
    Currency,
    Date,
    String,    // String, OleStr
    Boolean,
    Error,
    Array,
    Custom,
    Other      // Dispatch, Unknown, codes without a meaning
};
Kind KindOf(TVarType type);

// Typed conversions following the conversion table. `target` names the type
// asked for, for the range check and the error text.
Int64 ToInt64(const Variant& v, TVarType target);
double ToDouble(const Variant& v, TVarType target);
Currency ToCurrency(const Variant& v);
bool ToBoolean(const Variant& v);
AnsiString ToString(const Variant& v);
// The same text, read where a string value keeps it rather than copied (a
// long text is compared or joined at the cost of the bytes read); any
// other value is converted into `converted`, which the answer then is.
const AnsiString& ReadText(const Variant& v, AnsiString& converted);

// The registered type of a custom code, or nullptr.
TCustomVariantType* CustomType(TVarType type);
// The same, raising EVariantInvalidOpError ("Invalid variant type") when
// the type is gone.
TCustomVariantType& RequireCustomType(TVarType type);

}  // namespace variant_rules

// The inside of a Variant, for the rule, array and custom-type code.
struct VariantAccess {
    using Storage = Variant::Storage;
    using ArrayData = Variant::ArrayData;
    using InlineWord = Variant::InlineWord;

    static Variant Make(TVarType type, Storage value) { return Variant(type, std::move(value)); }
    // A custom-type value holding `word` inline (TCustomVariantType::MakeInlineValue),
    // with `tag` beside it.
    static Variant MakeInline(TVarType type, std::uintptr_t word, std::uint32_t tag = 0) {
        return Variant(type, InlineWord{word, tag});
    }
    // The tag beside an inline word; 0 for any other value.
    static std::uint32_t InlineTag(const Variant& v) {
        const InlineWord* word = std::get_if<InlineWord>(&v.value_);
        return word ? word->tag : 0;
    }
    static const Storage& Value(const Variant& v) { return v.value_; }
    static ArrayData& MutableArray(Variant& v) { return v.MutableArray(); }
    // The number of an integer-kind value, to change in place; nullptr for any other.
    static Int64* MutableInteger(Variant& v) { return std::get_if<Int64>(&v.value_); }
    // The text of a string value (varString), to read without copying it;
    // nullptr for any other.
    static const AnsiString* Text(const Variant& v) {
        const auto* text = v.VarType() == varString ? std::get_if<Variant::SharedText>(&v.value_) : nullptr;
        return text ? text->get() : nullptr;
    }
    // The text of a string value (varString), to change in place: a text
    // shared with other values is copied first, so they keep theirs.
    // nullptr for any other value. Taken again after anything that may have
    // copied the value since.
    static AnsiString* MutableString(Variant& v) {
        auto* text = v.VarType() == varString ? std::get_if<Variant::SharedText>(&v.value_) : nullptr;
        if (!text) return nullptr;
        if (text->use_count() > 1) *text = Variant::MakeText(**text);
        return text->get();
    }
    // How many values share the text of a string value (varString); 0 for any other.
    static long TextUses(const Variant& v) {
        const auto* text = v.VarType() == varString ? std::get_if<Variant::SharedText>(&v.value_) : nullptr;
        return text ? text->use_count() : 0;
    }
    // The text of a string value (varString), to change in place for every
    // value that shares it: for a caller that knows each of them stands for
    // the same variable. nullptr for any other value.
    static AnsiString* SharedString(Variant& v) {
        auto* text = v.VarType() == varString ? std::get_if<Variant::SharedText>(&v.value_) : nullptr;
        return text ? text->get() : nullptr;
    }
    // The element at `indices` of a variant array, to change in place: an
    // array shared with other values is copied first, so they keep theirs.
    // nullptr for any other value, another count of indices, or an index
    // outside the bounds.
    static Variant* MutableElement(Variant& a, std::span<const int> indices);
    // The same for an array that no other value shares, which is then
    // changed for this value alone; nullptr for a shared array too.
    static Variant* UnsharedElement(Variant& a, std::span<const int> indices);
};

// N dimensions of (low, high) bounds; elements stored first index fastest,
// so growing the last dimension keeps every element in place.
struct Variant::ArrayData {
    TVarType elementType;
    std::vector<std::pair<int, int>> bounds;
    std::vector<Variant> elements;
};
