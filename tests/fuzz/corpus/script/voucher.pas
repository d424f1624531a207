unit Report;
procedure Main;
begin
  Memo1.Memo.Text := jiedai.Edit5.Text;
  Memo31.Memo.Text := jiedai.Edit6.Text;
end;
end.