object Form1: TForm1
  object AvgLbl: TLabel
    Font.Height = 1000000000
    Caption = 'abc'
  end
end
