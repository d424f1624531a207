unit U;
interface
uses Windows;
type TThing = class(TObject)
  private F: Integer;
  public property V: Integer read F write F;
end;
implementation
var G: Variant;
procedure Run(const S: string; out N: Integer);
begin N := Length(S); G := not (N <> 0) and (N <= 2) or (N >= 1) xor True; end;
end.