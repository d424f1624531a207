unit U;
type R = record a: Integer; end;
var r: R;
end.
