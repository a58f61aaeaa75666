object Form1: TForm1
  object AvgLbl: TLabel
    Caption = 12
  end
end
