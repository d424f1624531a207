unit Huge;
var m: array[1..65536, 1..65537] of Integer;
  w: array[-2147483648..2147483647] of Byte;
  n: array[1..1000, 1..1000] of array[1..1000, 1..1000] of Integer;
end.
