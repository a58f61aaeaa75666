object Form1: TForm1
  Width = -2147483648
end
