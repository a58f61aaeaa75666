object Form1: TForm1
  Caption = 'A'#233'b'#$4E2D + 'c'
  Font.Style = [fsBold, fsItalic]
  Tag = -2147483648
  object Shape1: TShape
    Left = 10
    Top = 20
    Brush.Color = clRed
    Pen.Style = psClear
    DragMode = dmAutomatic
    OnDragOver = NozzleDragOver
  end
  object Image1: TImage
  end
  object Shape2: TShape
  end
  object Shape3: TShape
  end
  object Shape4: TShape
  end
  object Shape5: TShape
  end
  object Shape6: TShape
  end
  object Shape7: TShape
  end
  object Shape8: TShape
  end
  object Shape9: TShape
  end
  object Shape10: TShape
  end
  object AvgLbl: TLabel
  end
  object StartBtn: TButton
    OnClick = StartBtnClick
  end
  object StopBtn: TButton
  end
  object StaticText1: TStaticText
  end
  object Memo1: TMemo
    Lines.Strings = (
      'one'
      'two''s'
      '')
    Align = alClient
  end
  object CycleTimer: TTimer
    Interval = 0
    OnTimer = CycleTimerTimer
  end
end
