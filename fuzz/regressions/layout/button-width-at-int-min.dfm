object Form1: TForm1
  object StartBtn: TButton
    Width = -2147483648
  end
end
