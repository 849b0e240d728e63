// Prints the component records of a file as text with an independent
// decoder (Free Pascal's ObjectBinaryToText), one record after another
// until fewer than two bytes are left.
program objtext;
{$mode objfpc}{$H+}
uses Classes, SysUtils;
var
  input, output: TMemoryStream;
  stdout: THandleStream;
begin
  input := TMemoryStream.Create;
  output := TMemoryStream.Create;
  stdout := THandleStream.Create(StdOutputHandle);
  try
    input.LoadFromFile(ParamStr(1));
    input.Position := 0;
    while input.Position < input.Size - 1 do
      ObjectBinaryToText(input, output);
    output.Position := 0;
    stdout.CopyFrom(output, output.Size);
  finally
    input.Free;
    output.Free;
    stdout.Free;
  end;
end.
