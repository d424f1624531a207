program P;
uses SysUtils, Classes;
const N = 10; S = 'text''s';
type TPair = record A, B: Integer; end;
var I: Integer; R: Real; A: array[0..3] of string; P: TPair;
function Twice(X: Integer): Integer;
begin Result := X * 2; end;
procedure Each(var L: TStringList);
var K: Integer;
begin
  for K := 0 to L.Count - 1 do if K mod 2 = 0 then L[K] := '' else continue;
end;
begin
  { comment } (* other *) // line
  I := Twice(N) div 3; R := 1.5e3 / 2;
  while I > 0 do begin I := I - 1; if I = 5 then break; end;
  repeat I := I + 1 until I >= 3;
  case I of 1: R := 0; 2, 3: R := 1; else R := 2; end;
  try raise Exception.Create('x'); except on E: Exception do ShowMessage(E.Message); end;
  try I := 0; finally I := 1; end;
  P.A := #65#$42; A[1] := S + IntToStr(I);
  with P do A := 1;
  exit;
end.