// The Db unit driven by scripts over a SQLite table opened through a query:
// searching, field values, bookmarks, errors, field classes, definitions
// and the event types whose handlers are script procedures.
#include "script/bindings/qm_kpinterpreter_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/data/ado.h"
#include "platform/data/datasource.h"
#include "platform/data/indexdefs.h"
#include "platform/rtl/codepage.h"
#include "script/qm_kpinterpreter_startup.h"
#include "script/qm_kpinterpreter_values.h"
#include "script_host.h"
#include "script_test_helpers.h"
#include "support/other_connection.h"
#include "support/temp_dir.h"
#include "app/schema/create_database.h"

namespace {

// The query the scripts reach as "Phones".
TADOQuery*& CurrentQuery() {
    // Shared by the fixture and the Phones function. The constructor sets it once the query is
    // open, and the destructor clears it.
    static TADOQuery* query = nullptr;
    return query;
}

class DbBinding : public EmittingScripts {
protected:
    DbBinding() {
        // The static local defines Phones in the global adapter only once per process. The
        // function reads CurrentQuery on each call, so it answers with whichever fixture's query
        // is live.
        static const bool defined = [] {
            GlobalInterpreterAdapter()->DefineFunction("Test", "Phones", [](Variant& v, TKpInterpreterArgs&) {
                v = ObjectToVariant(CurrentQuery());
            }, 0, {}, 0);
            return true;
        }();
        (void)defined;
        // Each test gets a new database file in its own temporary directory.
        // CreateApplicationDatabase takes the path as UTF-8.
        const std::string file = dir_.file("phones.mdb");
        serviora::CreateApplicationDatabase(AnsiToUtf8(file));
        connection_.SetLoginPrompt(false);
        connection_.SetConnectionString("Data Source=" + file);
        connection_.SetConnected(true);
        // The three rows, numbered 1 to 3, are what the expected outputs count on. Ordered by 编号,
        // the first row's brand is 'Nokia' and row 2's 型号 is 'iPhone'.
        Exec("create table 手机 (编号 INTEGER, 品牌 TEXT, 型号 TEXT, 价格 REAL, 入库 DATETIME)");
        Exec("insert into 手机 values (1, 'Nokia', 'N95', 300.5, '2024-05-03'), (2, 'Apple', 'iPhone', 25, "
             "'2024-05-01'), (3, '三星', 'S1', 1000, '2024-04-30')");
        query_.SetConnection(&connection_);
        query_.SQL()->Add("select * from 手机 order by 编号");
        query_.Open();
        // Phones is published only after Open, so scripts always start on an open query at its
        // first row.
        CurrentQuery() = &query_;
    }
    ~DbBinding() override { CurrentQuery() = nullptr; }

    // Each statement runs through a throwaway query on the fixture's connection, not through
    // query_, so the query's SQL and state stay as they are.
    void Exec(const AnsiString& sql) {
        TADOQuery command(nullptr);
        command.SetConnection(&connection_);
        command.SQL()->Add(sql);
        command.ExecSQL();
    }

    // Members are destroyed in reverse order: the query first, then the connection, then the
    // directory holding the file.
    TempDir dir_;
    TADOConnection connection_{nullptr};
    TADOQuery query_{nullptr};
};

// Locate with loCaseInsensitive finds 'Nokia', and without it 'nokia' is not found. Two fields
// joined by ';' with an array find row 2. Lookup leaves the cursor on row 2, so the edit changes
// that row's 型号 to 'X1'. FieldValues over two fields gives an array whose element 1 is 'Apple'.
// After FindLast, FindNext is False. AppendRecord with two values leaves 型号 Null and RecordCount
// at 4.
TEST_F(DbBinding, SearchesValuesAndBookmarksReachTheDataset) {
    EXPECT_EQ(Run("var d: TDataSet; b: Variant; s: string; begin d := Phones; "
                  "Emit(d.Locate('品牌', 'nokia', [loCaseInsensitive])); Emit(d['型号']); "
                  "Emit(d.Locate('品牌', 'nokia', 0)); "
                  "Emit(d.Locate('品牌;型号', ['Apple', 'iPhone'], 0)); Emit(d.RecNo); "
                  "Emit(VarIsNull(d.Lookup('品牌', 'HTC', '型号'))); Emit(d.Lookup('编号', 3, '品牌')); "
                  "d.Edit; d['型号'] := 'X1'; d.Post; Emit(d.FieldValues['型号']); "
                  "b := d.FieldValues['编号;品牌']; Emit(b[1]); "
                  "b := d.GetBookmark; d.First; d.GotoBookmark(b); Emit(d.RecNo); "
                  "d.FreeBookmark(b); "
                  "s := d.Bookmark; d.Last; d.Bookmark := s; Emit(d.RecNo); "
                  "Emit(d.FindLast); Emit(d.FindNext); Emit(d.Found); "
                  "d.AppendRecord([4, 'HTC']); Emit(d.RecordCount); "
                  "Emit(VarIsNull(d['型号'])); "
                  "end;"),
              (std::vector<AnsiString>{"True", "N95", "False", "True", "2", "True", "三星", "X1", "Apple", "2", "2",
                                       "True", "False", "False", "4", "True"}));
    // Closing and reopening reads the row back from the table, so the check sees what was posted,
    // not what is buffered.
    query_.Close();
    query_.Open();
    EXPECT_EQ(query_.Lookup("编号", 2, "型号"), Variant("X1")) << "the edit was posted";
}

// FindField of a missing column gives nil, with the same variant kind as an object. FieldByName
// raises EDatabaseError quoting the name. IsValidChar('') is False. A closed dataset's State reads
// 0, of kind 17.
TEST_F(DbBinding, MissingFieldsAndClosedDatasetsAnswerAsThePlatformDoes) {
    EXPECT_EQ(Run("var f: TField; begin f := Phones.FindField('颜色'); Emit(f = nil); "
                  "Emit(VarType(Phones.FindField('颜色')) = VarType(Phones)); "
                  "try Phones.FieldByName('颜色'); except on E: EDatabaseError do Emit(E.Message); end; "
                  "Emit(Phones.Fields[1].FieldName); "
                  "Emit(Phones.Fields[0].IsValidChar('5')); Emit(Phones.Fields[0].IsValidChar('')); "
                  "Phones.Close; Emit(Phones.State); Emit(VarType(Phones.State)); Emit(Phones.Active); end;"),
              (std::vector<AnsiString>{"True", "True", "Field '颜色' not found", "品牌", "True", "False", "0", "17",
                                       "False"}));
    // A field object is not a bookmark the dataset handed out, so GotoBookmark refuses it with
    // EDatabaseError.
    EXPECT_THROW(Run("begin Phones.GotoBookmark(Phones.Fields[0]); end;"), EDatabaseError) << "a pointer not handed out";
}

// A field or a definition the script kept goes when its dataset frees it
// (closing frees the default fields, reopening makes new ones, a Clear of
// the definitions frees them): using it then is an error the script
// handles, never a read of freed memory or of the object made in its place.
TEST_F(DbBinding, FieldsAndDefinitionsTheDatasetFreedAreErrorsOfTheScript) {
    struct Case {
        const char* script;
        std::vector<AnsiString> output;
    } cases[] = {
        {"var f: TField; begin f := Phones.FieldByName('品牌'); Emit(f.AsString); Phones.Close; "
         "try Emit(f.AsString); except on E: EInvalidPointer do Emit('closed'); end; Phones.Open; end;",
         {"Nokia", "closed"}},
        {"var f: TField; begin f := Phones.FieldByName('品牌'); Phones.Active := False; Phones.Active := True; "
         "try Emit(f.AsString); except on E: EInvalidPointer do Emit('reopened'); end; "
         "Emit(Phones.FieldByName('品牌').AsString); end;",
         {"reopened", "Nokia"}},
        {"var d: TFieldDef; begin Phones.Close; Phones.FieldDefs.Update; d := Phones.FieldDefs.Items[1]; "
         "Emit(d.Name); Phones.FieldDefs.Clear; "
         "try Emit(d.Name); except on E: EInvalidPointer do Emit('cleared'); end; Phones.Open; end;",
         {"品牌", "cleared"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.output) << c.script;
}

// A query's SQL is a part the query frees with itself: the script's Free
// of it is an error the script handles, and the query and its SQL go on
// (the query's own Free then freed it a second time). A list the script
// made and copied into the SQL it frees.
TEST_F(DbBinding, TheSqlOfAQueryIsNotTheScriptsToFree) {
    struct Case {
        const char* script;
        std::vector<AnsiString> output;
    } cases[] = {
        {"var l: TStrings; begin l := Phones.SQL; try l.Free; except on E: Exception do Emit(E.Message); "
         "end; Emit(l.Count); try Phones.SQL.Free; except on E: Exception do Emit('refused'); end; end;",
         {"Cannot free an object that its owner frees", "1", "refused"}},
        {"var s: TStringList; begin Phones.Close; s := TStringList.Create; s.Add('select 编号 from 手机'); "
         "Phones.SQL := s; s.Free; Phones.Open; Emit(Phones.SQL.Count); Emit(Phones.Fields[0].AsString); end;",
         {"1", "1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.output) << c.script;
}

// The query the host answers "Phones" with is the host's, which frees it
// with itself: the script's Free of it is an error the script handles and
// the query goes on (it was freed and the host freed it again).
TEST_F(DbBinding, TheHostsQueryIsNotTheScriptsToFree) {
    EXPECT_EQ(Run("var q: TDataSet; begin q := Phones; try q.Free; except on E: Exception do "
                  "Emit(E.ClassName + ': ' + E.Message); end; Emit(Phones.Active); Emit(q.Fields[2].AsString); end;"),
              (std::vector<AnsiString>{"EInvalidOperation: Cannot free an object that its owner frees", "True",
                                       "N95"}));
    EXPECT_TRUE(query_.Active());
}

// The expected kind depends on the field class, not on the column. 价格 reads as kind 5 through
// TFloatField and as kind 6 through TBCDField, and 编号 read through TBooleanField gives 11.
TEST_F(DbBinding, FieldValuesTakeTheKindOfTheirClass) {
    struct Case {
        AnsiString cls, column, kind;
    };
    const std::vector<Case> cases = {
        {"TStringField", "品牌", "256"},  {"TIntegerField", "编号", "3"}, {"TSmallintField", "编号", "3"},
        {"TWordField", "编号", "3"},      {"TAutoIncField", "编号", "3"}, {"TFloatField", "价格", "5"},
        {"TCurrencyField", "价格", "5"},  {"TBCDField", "价格", "6"},     {"TBooleanField", "编号", "11"},
        {"TDateTimeField", "入库", "7"},  {"TDateField", "入库", "7"},    {"TTimeField", "入库", "7"},
        {"TBlobField", "型号", "256"},    {"TMemoField", "型号", "256"},   {"TGraphicField", "型号", "256"}};
    // Each field is created and attached while Phones is closed, so Open uses it. It is freed only
    // after Phones is closed again.
    for (const auto& [cls, column, kind] : cases) {
        EXPECT_EQ(Run("var f: TField; begin Phones.Close; f := " + cls + ".Create(nil); f.FieldName := '" + column +
                      "'; f.DataSet := Phones; Phones.Open; Emit(f.ClassName); Emit(VarType(f.Value)); "
                      "Phones.Close; f.Free; end;"),
                  (std::vector<AnsiString>{cls, kind}))
            << cls;
    }
}

// The date is set inside Edit and Cancel, so the table keeps its stored value. d.Assign(i) hands
// index definitions to field definitions and raises EInvalidCast with 'Invalid class typecast'.
TEST_F(DbBinding, DatesDefinitionsAndIndexListsFollowTheirRegistrations) {
    EXPECT_EQ(Run("var d: TFieldDefs; i: TIndexDefs; f: TField; begin "
                  "Phones.Edit; Phones.FieldByName('入库').AsDateTime := EncodeDate(2024, 6, 1); "
                  "Emit(VarType(Phones.FieldByName('入库').AsDateTime)); "
                  "Emit(Phones.FieldByName('入库').AsDateTime = EncodeDate(2024, 6, 1)); Phones.Cancel; "
                  "d := TFieldDefs.Create(nil); d.Add('名称', ftString, 20, False); "
                  "Emit(d.Items[0].DataType); Emit(VarType(d.Items[0].DataType)); "
                  "Emit(VarType(d.Items[0].FieldClass) = VarType(TStringField)); "
                  "f := d.Items[0].CreateField(Phones); Emit(f.ClassName); Emit(f.Owner = Phones); "
                  "i := TIndexDefs.Create(Phones); i.Add('主键', '编号', [ixPrimary, ixUnique]); "
                  "Emit(i[0] = i.Items[0]); Emit(i.GetIndexForFields('编号', False) = i[0]); "
                  "Emit(i.FindIndexForFields('编号').Name); "
                  "try d.Assign(i); except on E: EInvalidCast do Emit(E.Message); end; "
                  "i.Free; d.Free; end;"),
              (std::vector<AnsiString>{"7", "True", "1", "3", "True", "TStringField", "True", "True", "True",
                                       "主键", "Invalid class typecast"}));
}

// The members each field class adds (published ones read through the
// platform's table), definitions read again from the storage, and set
// literals of the unit's byte constants assigned to a property.
TEST_F(DbBinding, FieldSettingsAndDefinitionsReachThePlatform) {
    // The host's sort on 编号 makes IsIndexField true for that field only. With MaxValue 2,
    // assigning 3 raises the range message 0 to 2. SetFieldType(ftGraphic) changes the memo
    // field's BlobType from 16 to 17. A TBCDField inherits from TNumericField but not from
    // TFloatField.
    query_.SetSort("编号 DESC");
    EXPECT_EQ(Run("var d: TDataSet; f, m, b: TField; begin d := Phones; f := d.FieldByName('编号'); "
                  "Emit(f.IsIndexField); Emit(d.FieldByName('品牌').IsIndexField); "
                  "f.MaxValue := 2; d.Edit; try f.AsInteger := 3; except on E: EDatabaseError do Emit(E.Message); end; "
                  "d.Cancel; Emit(d.FieldByName('品牌').Transliterate); Emit(f.LookupCache); f.RefreshLookupList; "
                  "m := TMemoField.Create(nil); Emit(m.BlobType); m.SetFieldType(ftGraphic); Emit(m.BlobType); "
                  "m.Transliterate := False; Emit(m.Transliterate); m.Free; "
                  "b := TBCDField.Create(nil); b.MaxValue := 12.5; Emit(VarType(b.MaxValue)); Emit(b.MaxValue); "
                  "Emit(b.InheritsFrom(TNumericField)); Emit(b.InheritsFrom(TFloatField)); b.Free; "
                  "d.FilterOptions := [foCaseInsensitive, foNoPartialCompare]; end;"),
              (std::vector<AnsiString>{"True", "False", "3 is not a valid value for field '编号'. The allowed range is 0 to 2",
                                       "True", "False", "16", "17", "False", "6", "12.5", "True", "False"}));
    // The set literal the script assigned must reach the host query as the same two options.
    EXPECT_EQ(query_.FilterOptions(), (TFilterOptions{foCaseInsensitive, foNoPartialCompare}));
    // After Clear, Update reads the definitions from storage while the query stays closed: 5 of
    // them, the last being 入库. TFieldDef.Create adds a sixth definition, with FieldNo 6 and Index
    // 5.
    EXPECT_EQ(Run("var d: TFieldDefs; begin d := Phones.FieldDefs; Phones.Close; d.Clear; d.Update; "
                  "Emit(d.Count); Emit(d.Items[4].Name); Emit(Phones.Active); "
                  "d.Items[0].InternalCalcField := True; Emit(d.Items[0].InternalCalcField); "
                  "d.Items[0].Precision := 7; Emit(d.Items[0].Precision); "
                  "Emit(TFieldDef.Create(d, '合计', ftFloat, 0, False, 0).FieldNo); Emit(d.Items[5].Index); end;"),
              (std::vector<AnsiString>{"5", "入库", "False", "True", "7", "6", "5"}));
}

// The stored brand is changed behind the query, so Phones shows 'Nokia' until Refresh shows '诺基亚'.
TEST_F(DbBinding, StoredValuesConstraintsAndRefreshReachTheFields) {
    Exec("update 手机 set 品牌='诺基亚' where 编号=1");
    EXPECT_EQ(Run("var d: TDataSet; f: TField; begin d := Phones; f := d.FieldByName('型号'); d.Edit; "
                  "f.NewValue := 'Z'; Emit(f.OldValue); Emit(f.CurValue); Emit(f.NewValue); d.Cancel; "
                  "Emit(f.HasConstraints); f.CustomConstraint := '型号 <> '''''; Emit(f.HasConstraints); "
                  "f.DefaultExpression := '''N1'''; Emit(f.DefaultExpression); "
                  "Emit(d['品牌']); d.Refresh; Emit(d['品牌']); end;"),
              (std::vector<AnsiString>{"N95", "N95", "Z", "False", "True", "'N1'", "Nokia", "诺基亚"}));
    for (const char* statement : {"d.Resync([rmExact])", "Emit(d.DataSource = nil)", "d.FilterOptions := VarAsType(2, varInteger)",
                                  "d.AutoCalcFields := False"}) {
        EXPECT_NO_THROW(Run(AnsiString("var d: TDataSet; begin d := Phones; ") + statement + "; end;")) << statement;
    }
    EXPECT_EQ(query_.FilterOptions(), TFilterOptions{foNoPartialCompare});
    EXPECT_FALSE(query_.AutoCalcFields());
}

// Native values travel only through blocks AllocMem handed out, large
// enough for the field; the record-buffer members work on private copies.
TEST_F(DbBinding, NativeBuffersPassOnlyThroughHandedOutBlocks) {
    // The block from AllocMem is DataSize (4) bytes. GetData copies 1 into it, and after Clear,
    // SetData(p) brings 1 back. Validate reads the same block.
    EXPECT_EQ(Run("var d: TDataSet; f: TField; p: Pointer; begin d := Phones; f := d.FieldByName('编号'); "
                  "Emit(VarType(d.RecordSize)); Emit(f.DataSize); Emit(f.Offset); "
                  "p := AllocMem(f.DataSize); Emit(f.GetData(p)); d.Edit; f.Clear; f.SetData(p); Emit(f.AsInteger); "
                  "f.Validate(p); d.Cancel; "
                  "Emit(Length(d.ActiveBuffer) > 0); Emit(d.GetCurrentRecord('x')); d.Translate('abc', '', False); "
                  "end;"),
              (std::vector<AnsiString>{"18", "4", "1", "True", "1", "True", "True"}));
    // Blocks of 2 or 3 bytes for a 4-byte field, nil, or a bookmark that AllocMem did not hand out
    // each end the run with error 109.
    for (const char* call : {"f.GetData(AllocMem(2))", "f.SetData(AllocMem(3))", "f.Validate(nil)",
                             "f.GetData(d.GetBookmark)"}) {
        EXPECT_EQ(ErrorCode([&] {
            Run(AnsiString("var d: TDataSet; f: TField; begin d := Phones; f := d.FieldByName('编号'); ") + call +
                "; end;");
        }), 109) << call;
    }
}

// Row 1's blob is 3 bytes and row 2's is null. Modified is False after Edit and True after
// LoadFromFile. Saving to a stream and loading it back keeps 3 bytes.
TEST_F(DbBinding, BlobFieldsLoadAndSaveTheirBytes) {
    Exec("create table 附件 (编号 INTEGER PRIMARY KEY, 数据 BLOB)");
    Exec("insert into 附件 values (1, X'410042'), (2, null)");
    query_.Close();
    query_.SQL()->Clear();
    query_.SQL()->Add("select * from 附件 order by 编号");
    query_.Open();
    const AnsiString file = dir_.file("blob.bin");
    EXPECT_EQ(Run("var b: TField; s: TMemoryStream; begin b := Phones.FieldByName('数据'); Emit(b.BlobSize); "
                  "b.SaveToFile('" + file + "'); Phones.Next; Phones.Edit; Emit(b.Modified); "
                  "b.LoadFromFile('" + file + "'); Emit(b.Modified); Phones.Post; Emit(b.BlobSize); "
                  "s := TMemoryStream.Create; b.SaveToStream(s); Emit(s.Size); "
                  "Phones.Edit; b.Clear; b.LoadFromStream(s); Phones.Post; Emit(b.BlobSize); s.Free; end;"),
              (std::vector<AnsiString>{"3", "False", "True", "3", "3", "3"}));
}

// The mode decides: bmWrite empties the blob, bmReadWrite keeps it, and
// both write it for the post; bmRead writes nothing.
TEST_F(DbBinding, BlobStreamsWriteInTheirModes) {
    // A bmRead stream's Write returns 0. A bmWrite stream starts at size 0 and stores 'xyz'. After
    // reopening, a bmReadWrite stream starts at size 3, and writing at position 3 gives 'xyz!'.
    Exec("create table 附件 (编号 INTEGER PRIMARY KEY, 数据 BLOB)");
    Exec("insert into 附件 values (1, X'410042')");
    query_.Close();
    query_.SQL()->Clear();
    query_.SQL()->Add("select * from 附件 order by 编号");
    query_.Open();
    EXPECT_EQ(Run("var b: TField; s: TStream; begin b := Phones.FieldByName('数据'); "
                  "s := Phones.CreateBlobStream(b, bmRead); Emit(s.Write('xy', 2)); s.Free; Phones.Edit; "
                  "s := Phones.CreateBlobStream(b, bmWrite); Emit(s.Size); s.WriteBuffer('xyz', 3); s.Free; "
                  "Phones.Post; Phones.Close; Phones.Open; b := Phones.FieldByName('数据'); Emit(b.BlobSize); Phones.Edit; "
                  "s := Phones.CreateBlobStream(b, bmReadWrite); Emit(s.Size); s.Position := 3; "
                  "s.WriteBuffer('!', 1); s.Free; Phones.Post; Emit(b.AsString); end;"),
              (std::vector<AnsiString>{"0", "0", "3", "3", "xyz!"}));
}

// HideApple leaves 2 rows. Switching to KeepAll needs Filtered turned off and on again before the
// count is 3. The handlers stay bound after the script ends, so the host's own Text and
// OnPostError calls below reach them.
TEST_F(DbBinding, ScriptProceduresHandleTheDatasetAndFieldEvents) {
    const char* script =
        "unit Report;\r\n"
        "procedure HideApple(DataSet: TDataSet; var Accept: Boolean);\r\n"
        "begin Accept := DataSet['品牌'] <> 'Apple'; end;\r\n"
        "procedure KeepAll(DataSet: TDataSet; var Accept: Boolean); begin end;\r\n"
        "procedure Brand(Sender: TField; var Text: string; DisplayText: Boolean);\r\n"
        "begin Text := '<' + Sender.AsString + '>'; end;\r\n"
        "procedure Refuse(DataSet: TDataSet; E: EDatabaseError; var Action: TDataAction);\r\n"
        "begin Emit(E.Message); Action := daAbort; end;\r\n"
        "procedure Main; begin\r\n"
        "Phones.OnFilterRecord := HideApple; Phones.Filtered := True; Emit(Phones.RecordCount);\r\n"
        "Phones.OnFilterRecord := KeepAll; Phones.Filtered := False; Phones.Filtered := True;\r\n"
        "Emit(Phones.RecordCount); Phones.Filtered := False;\r\n"
        "Phones.FieldByName('品牌').OnGetText := Brand; Emit(Phones.FieldByName('品牌').DisplayText);\r\n"
        "Phones.OnPostError := Refuse; end;\r\n"
        "end.";
    EXPECT_EQ(Run(script), (std::vector<AnsiString>{"2", "3", "<Nokia>"}));
    EXPECT_EQ(query_.FieldByName("品牌")->Text(), "<Nokia>");
    // The host calls OnPostError with daFail. Refuse sets daAbort, which reads back as ordinal 1,
    // and the message it emitted is the last one.
    TDataAction action = daFail;
    EDatabaseError error("写入失败");
    query_.OnPostError()(&query_, &error, action);
    EXPECT_EQ(int(action), 1);
    EXPECT_EQ(ScriptTestHost::Get().Emitted.back(), "写入失败");
}

// The query of DbBinding with persistent fields (and a calculated one, so
// that OnCalcFields fires) and a data source the scripts reach as "Source",
// over a connection of its own the scripts reach as "Conn" and may free.
class DbEvents : public DbBinding {
protected:
    // Source and Conn are defined once, like Phones. Conn answers with the current query's
    // connection, which after ConnectQuery is the query's own, so a script may free it without
    // touching connection_.
    DbEvents() {
        static const bool defined = [] {
            GlobalInterpreterAdapter()->DefineFunction("Test", "Source", [](Variant& v, TKpInterpreterArgs&) {
                v = ObjectToVariant(CurrentSource());
            }, 0, {}, 0);
            GlobalInterpreterAdapter()->DefineFunction("Test", "Conn", [](Variant& v, TKpInterpreterArgs&) {
                v = ObjectToVariant(CurrentQuery()->Connection());
            }, 0, {}, 0);
            return true;
        }();
        (void)defined;
        // The query is closed while its SQL and persistent fields change. Its SQL selects only the
        // two columns the persistent fields name.
        query_.Close();
        ConnectQuery();
        query_.SQL()->Clear();
        query_.SQL()->Add("select 编号, 品牌 from 手机 order by 编号");
        // The fields are owned by the query, which frees them. The calculated 标签 field makes
        // OnCalcFields fire.
        auto* number = new TIntegerField(&query_);
        number->SetFieldName("编号");
        number->SetDataSet(&query_);
        auto* brand = new TStringField(&query_);
        brand->SetFieldName("品牌");
        brand->SetDataSet(&query_);
        auto* label = new TStringField(&query_);
        label->SetFieldName("标签");
        label->SetFieldKind(fkCalculated);
        label->SetDataSet(&query_);
        source_.SetDataSet(&query_);
        CurrentSource() = &source_;
    }
    ~DbEvents() override { CurrentSource() = nullptr; }

    static TDataSource*& CurrentSource() {
        static TDataSource* source = nullptr;
        return source;
    }

    // A connection of the query's own when a script let go of the last.
    void ConnectQuery() {
        // A connection of the query's own is kept. The query gets a new one only when it has none
        // or still has the fixture's connection_. New connections are owned by connections_, which
        // frees any a script did not free.
        if (query_.Connection() && query_.Connection() != &connection_) return;
        auto* connection = new TADOConnection(&connections_);
        connection->SetLoginPrompt(false);
        connection->SetConnectionString(connection_.ConnectionString());
        query_.SetConnection(connection);
    }

    // The three phones stored again and the query opened on them, browsing.
    void StoreThreePhones() {
        // An edit a handler left open is cancelled and the filter turned off before the query is
        // closed, reconnected, given its SQL back and the table rewritten.
        if (IsEditing(query_.State())) query_.Cancel();
        query_.SetFiltered(false);
        query_.Close();
        ConnectQuery();
        query_.SQL()->SetText("select 编号, 品牌 from 手机 order by 编号");
        Exec("delete from 手机");
        Exec("insert into 手机 (编号, 品牌) values (1, 'Nokia'), (2, 'Apple'), (3, '三星')");
        query_.Open();
    }

    // The rows the query shows once the program has cancelled what was left
    // unposted and opened it if closed, as "编号|品牌", sorted.
    std::vector<AnsiString> ShownRows() {
        // The same recovery as a program would do: cancel, unfilter, reconnect and reopen. The
        // rows are then read by walking the query from First to Eof.
        if (IsEditing(query_.State())) query_.Cancel();
        query_.SetFiltered(false);
        ConnectQuery();
        if (!query_.Active()) query_.Open();
        std::vector<AnsiString> rows;
        for (query_.First(); !query_.Eof(); query_.Next())
            rows.push_back(query_.FieldByName("编号")->AsString() + "|" + query_.FieldByName("品牌")->AsString());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    std::vector<AnsiString> StoredRows() {
        std::vector<AnsiString> rows;
        // Null cells are shown as an empty string, matching the empty value the allowed lists
        // hold.
        const auto shown = [](const AnsiString& cell) { return cell == "<null>" ? AnsiString() : cell; };
        // The rows are read through a separate connection, so they reflect the file, not the
        // query's buffers.
        for (const auto& row : OtherConnection(dir_.file("phones.mdb")).Rows("select 编号, 品牌 from 手机"))
            rows.push_back(shown(row[0]) + "|" + shown(row[1]));
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    TDataSource source_{nullptr};
    TComponent connections_{nullptr};
};

// Every event of the query, its fields and its data source a script can
// handle, with a handler that closes, reopens, appends to, edits, moves,
// filters, posts, cancels, deletes or frees what the host is working on,
// under every operation of the host that raises it: the host never works on
// what the handler closed or freed (no crash, nothing for the sanitizer to
// report), a step it cannot go on from is a script error with its line,
// and what the query shows afterwards is what is stored, read by a
// connection of its own, and only ever rows the scripts wrote.
TEST_F(DbEvents, HandlersThatChangeTheirDatasetNeverLeaveTheHostOnFreedOrWrongData) {
    // 26 events, 16 handler actions and 10 host operations give 4160 runs. Each run starts from
    // the three stored phones.
    struct Event {
        const char* bind;
        const char* parameters;
    };
    const Event events[] = {
        {"Phones.BeforeOpen", "Sender: TDataSet"},          {"Phones.AfterOpen", "Sender: TDataSet"},
        {"Phones.BeforeClose", "Sender: TDataSet"},         {"Phones.AfterClose", "Sender: TDataSet"},
        {"Phones.BeforeInsert", "Sender: TDataSet"},        {"Phones.AfterInsert", "Sender: TDataSet"},
        {"Phones.BeforeEdit", "Sender: TDataSet"},          {"Phones.AfterEdit", "Sender: TDataSet"},
        {"Phones.BeforePost", "Sender: TDataSet"},          {"Phones.AfterPost", "Sender: TDataSet"},
        {"Phones.BeforeCancel", "Sender: TDataSet"},        {"Phones.AfterCancel", "Sender: TDataSet"},
        {"Phones.BeforeDelete", "Sender: TDataSet"},        {"Phones.AfterDelete", "Sender: TDataSet"},
        {"Phones.BeforeScroll", "Sender: TDataSet"},        {"Phones.AfterScroll", "Sender: TDataSet"},
        {"Phones.BeforeRefresh", "Sender: TDataSet"},       {"Phones.AfterRefresh", "Sender: TDataSet"},
        {"Phones.OnNewRecord", "Sender: TDataSet"},         {"Phones.OnCalcFields", "Sender: TDataSet"},
        {"Phones.OnFilterRecord", "Sender: TDataSet; var Accept: Boolean"},
        {"Phones.FieldByName('品牌').OnChange", "Sender: TField"},
        {"Phones.FieldByName('品牌').OnValidate", "Sender: TField"},
        {"Phones.FieldByName('品牌').OnGetText", "Sender: TField; var Text: string; DisplayText: Boolean"},
        {"Phones.FieldByName('品牌').OnSetText", "Sender: TField; Text: string"},
        {"Source.OnDataChange", "Sender: TObject; Field: TField"},
    };
    const char* const actions[] = {
        "Phones.Close", "Phones.Close; Phones.Open", "Phones.Append", "Phones.AppendRecord([9, '新'])",
        "Phones.Edit; Phones['品牌'] := '改'", "Phones.Next", "Phones.Filtered := not Phones.Filtered",
        "Phones.Post", "Phones.Cancel", "Phones.Delete", "Phones.Refresh", "Sender.Free", "Conn.Free",
        "Conn.Connected := False", "Phones.Connection := nil",
        "Phones.SQL.Text := 'select 编号, 品牌 from 手机 order by 编号 desc'",
    };
    const char* const operations[] = {
        "Phones.Edit; Phones['品牌'] := '甲'; Phones.Post",
        "Phones.Append; Phones['编号'] := 7; Phones['品牌'] := '乙'; Phones.Post",
        "Phones.Edit; Phones['品牌'] := '丙'; Phones.Cancel",
        "Phones.Last; Phones.Delete",
        "Phones.Next; Phones.First",
        "Phones.Filtered := True; Phones.Filtered := False",
        "Phones.Refresh",
        "Emit(Phones.FieldByName('品牌').DisplayText + Phones.FieldByName('标签').AsString)",
        "Phones.Edit; Phones.FieldByName('品牌').Text := '丁'; Phones.Post",
        "Phones.Close; Phones.Open",
    };
    // What the scripts store: an edit cancelled ('丙') never.
    const std::vector<AnsiString> numbers = {"1", "2", "3", "7", "9", ""};
    const std::vector<AnsiString> brands = {"Nokia", "Apple", "三星", "乙", "新", "改", "甲", "丁", ""};
    const auto written = [](const std::vector<AnsiString>& values, const AnsiString& value) {
        return std::find(values.begin(), values.end(), value) != values.end();
    };
    int errors = 0;
    for (const Event& event : events) {
        for (const char* action : actions) {
            for (const char* operation : operations) {
                StoreThreePhones();
                const AnsiString script = AnsiString("unit Report;\r\nprocedure Handler(") + event.parameters +
                                          ");\r\nbegin\r\n" + action + ";\r\nend;\r\nprocedure Main;\r\nbegin\r\n" +
                                          event.bind + " := Handler;\r\n" + operation + ";\r\nend;\r\nend.";
                SCOPED_TRACE(script);
                {
                    TKpInterpreterUnit unit(nullptr);
                    unit.SetSource(script);
                    try {
                        unit.Run();
                    } catch (const Exception& e) {
                        ++errors;
                        const AnsiString message = unit.LastError().Message();
                        EXPECT_TRUE(message.starts_with("Error in unit 'Report' on line 4 : ") ||
                                    message.starts_with("Error in unit 'Report' on line 9 : ") ||
                                    message.starts_with("Error in unit 'Report' on line 10 : "))
                            << message;
                        // An empty std::function that was called would show as bad_function_call,
                        // so the message must not name it.
                        EXPECT_EQ(message.find("bad_function_call"), AnsiString::npos) << message;
                    }
                }
                // The query must show exactly what the separate connection reads.
                const std::vector<AnsiString> shown = ShownRows();
                EXPECT_EQ(shown, StoredRows());
                // At most the three stored rows plus the appended rows 7 and 9.
                EXPECT_LE(shown.size(), 5u);
                for (const AnsiString& row : shown) {
                    const std::size_t bar = row.find('|');
                    // Every number and brand must be one that StoreThreePhones or an action wrote.
                    // A cancelled '丙' never counts.
                    EXPECT_TRUE(written(numbers, row.substr(0, bar)) && written(brands, row.substr(bar + 1))) << row;
                }
            }
        }
    }
    // At least one combination must end in a script error, so the error path above ran.
    EXPECT_GT(errors, 0);
}

// A handler the host waits for is told what it may not do there, in the
// program's words, on the line where it tries.
TEST_F(DbEvents, AHandlerTheHostWaitsForIsToldWhatItMayNotDo) {
    const struct {
        const char* bind;
        const char* parameters;
        const char* action;
        const char* operation;
        AnsiString message;
    } cases[] = {
        {"Phones.OnFilterRecord", "DataSet: TDataSet; var Accept: Boolean", "DataSet.Filtered := False",
         "Phones.Filtered := True", "Phones: 不能在 OnFilterRecord 事件中更改筛选"},
        {"Phones.OnFilterRecord", "DataSet: TDataSet; var Accept: Boolean", "DataSet.Close",
         "Phones.Filtered := True", "Phones: 不能在 OnFilterRecord 事件中关闭数据集"},
        {"Phones.BeforeEdit", "DataSet: TDataSet", "DataSet.Close", "Phones.Edit", "Phones: 不能在 BeforeEdit 事件中关闭数据集"},
        {"Phones.BeforePost", "DataSet: TDataSet", "DataSet.Cancel; DataSet.Close", "Phones.Edit; Phones.Post",
         "Phones: 不能在 BeforePost 事件中取消编辑"},
        {"Phones.BeforeDelete", "DataSet: TDataSet", "DataSet.Refresh", "Phones.Delete",
         "Phones: 不能在 BeforeDelete 事件中刷新数据集"},
        // Letting go of the connection, or of the statement, closes the query too.
        {"Phones.BeforeEdit", "DataSet: TDataSet", "Conn.Free", "Phones.Edit", "Phones: 不能在 BeforeEdit 事件中关闭数据集"},
        {"Phones.BeforeCancel", "DataSet: TDataSet", "Conn.Connected := False", "Phones.Edit; Phones.Cancel",
         "Phones: 不能在 BeforeCancel 事件中关闭数据集"},
        {"Phones.BeforeDelete", "DataSet: TDataSet", "Conn.Free", "Phones.Delete",
         "Phones: 不能在 BeforeDelete 事件中关闭数据集"},
        {"Phones.OnFilterRecord", "DataSet: TDataSet; var Accept: Boolean", "Conn.Free", "Phones.Filtered := True",
         "Phones: 不能在 OnFilterRecord 事件中关闭数据集"},
        {"Phones.FieldByName('品牌').OnValidate", "Sender: TField", "Conn.Free",
         "Phones.Edit; Phones['品牌'] := '甲'", "Phones: 不能在 OnValidate 事件中关闭数据集"},
        {"Phones.OnCalcFields", "DataSet: TDataSet", "Phones.Connection := nil",
         "Emit(Phones.FieldByName('标签').AsString)", "Phones: 不能在 OnCalcFields 事件中关闭数据集"},
        {"Phones.OnNewRecord", "DataSet: TDataSet", "Conn.Free", "Phones.Append",
         "Phones: 不能在 OnNewRecord 事件中关闭数据集"},
        {"Phones.BeforeScroll", "DataSet: TDataSet", "Phones.SQL.Text := 'select 1'", "Phones.Next",
         "Phones: 不能在 BeforeScroll 事件中关闭数据集"},
    };
    // The messages begin with the query's Name, so it is named Phones here.
    query_.SetName("Phones");
    for (const auto& c : cases) {
        StoreThreePhones();
        // The statement is kept to show that an action replacing the SQL left it as it was.
        const AnsiString statement = query_.SQL()->Text();
        TKpInterpreterUnit unit(nullptr);
        unit.SetSource(AnsiString("unit Report;\r\nprocedure Handler(") + c.parameters + ");\r\nbegin\r\n" + c.action +
                       ";\r\nend;\r\nprocedure Main;\r\nbegin\r\n" + c.bind + " := Handler;\r\n" + c.operation +
                       ";\r\nend;\r\nend.");
        EXPECT_THROW(unit.Run(), Exception) << c.action;
        EXPECT_EQ(unit.LastError().Message(), "Error in unit 'Report' on line 4 : " + c.message) << c.action;
        EXPECT_TRUE(query_.Active()) << c.action;
        EXPECT_EQ(query_.SQL()->Text(), statement) << c.action;
    }
    // Every action was refused, so the three rows are untouched in the query and in the file.
    EXPECT_EQ(ShownRows(), (std::vector<AnsiString>{"1|Nokia", "2|Apple", "3|三星"}));
    EXPECT_EQ(StoredRows(), ShownRows());
}

// A save whose handler tries to let go of the connection is refused there,
// and the record goes on holding what was typed, which the program can
// still save.
TEST_F(DbEvents, ASaveWhoseHandlerLetsGoOfTheConnectionKeepsWhatWasTyped) {
    for (const char* action : {"Conn.Free", "Conn.Connected := False"}) {
        StoreThreePhones();
        TKpInterpreterUnit unit(nullptr);
        unit.SetSource(AnsiString("unit Report;\r\nprocedure Handler(DataSet: TDataSet);\r\nbegin\r\n") + action +
                       ";\r\nend;\r\nprocedure Main;\r\nbegin\r\nPhones.BeforePost := Handler;\r\n"
                       "Phones.Edit; Phones['品牌'] := '甲'; Phones.Post;\r\nend;\r\nend.");
        EXPECT_THROW(unit.Run(), Exception) << action;
        // ASSERT ends the test here, because the Post below needs the record still in dsEdit.
        ASSERT_EQ(query_.State(), dsEdit) << action;
        EXPECT_EQ(query_.FieldByName("品牌")->AsString(), "甲") << action;
        // The refusing handler is removed so that the program's own Post saves the typed brand.
        query_.SetBeforePost({});
        query_.Post();
        // Only row 1 takes the typed brand '甲'.
        EXPECT_EQ(StoredRows(), (std::vector<AnsiString>{"1|甲", "2|Apple", "3|三星"})) << action;
    }
}

}  // namespace
