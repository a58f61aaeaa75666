object Form1: TForm1
  object Shape1: TShape
    Left = 2147483647
  end
end
