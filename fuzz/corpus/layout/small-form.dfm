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
