object Form1: TForm1
  object StartBtn: TButton
    Top = 2147483647
  end
end
