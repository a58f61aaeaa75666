object Form1: TForm1
  Left = 294
  Top = 55
  Width = 990
  Height = 683
  ClientWidth = 982
  ClientHeight = 652
  Caption = 'Jettora  Version 2.0'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  WindowState = wsMaximized
  OnActivate = FormActivate
  OnCloseQuery = FormCloseQuery
  OnMouseMove = FormMouseMove
  OnKeyDown = FormKeyDown
  GraphicsTabOrder = 3
  WebAddress = 'https://www.jettora.example/'
  PixelsPerInch = 96
  TextHeight = 13
  object Image1: TImage
    Left = 48
    Top = 8
    Width = 585
    Height = 609
    AccessibleName = 'Fountain plan'
    Picture.Resource = 'fountain.jpg'
    Stretch = True
    OnDragDrop = NozzleDragDrop
    OnDragOver = NozzleDragOver
  end
  object Shape1: TShape
    Left = 216
    Top = 136
    Width = 24
    Height = 24
    Brush.Color = 5091790
    Shape = stEllipse
  end
  object Shape2: TShape
    Left = 424
    Top = 128
    Width = 24
    Height = 24
    Brush.Color = 5091790
    Shape = stEllipse
  end
  object Shape3: TShape
    Left = 496
    Top = 352
    Width = 24
    Height = 24
    Brush.Color = 5091790
    Shape = stEllipse
  end
  object Shape4: TShape
    Left = 320
    Top = 488
    Width = 24
    Height = 24
    Brush.Color = 5091790
    Shape = stEllipse
  end
  object Shape5: TShape
    Left = 144
    Top = 352
    Width = 24
    Height = 24
    Brush.Color = 5091790
    Shape = stEllipse
  end
  object Shape6: TShape
    Left = 326
    Top = 208
    Width = 24
    Height = 24
    Brush.Color = 5091790
    Shape = stEllipse
  end
  object Shape7: TShape
    Left = 396
    Top = 266
    Width = 24
    Height = 24
    Brush.Color = 5091790
    Shape = stEllipse
  end
  object Shape8: TShape
    Left = 368
    Top = 358
    Width = 24
    Height = 24
    Brush.Color = 5091790
    Shape = stEllipse
  end
  object Shape9: TShape
    Left = 276
    Top = 356
    Width = 24
    Height = 24
    Brush.Color = 5091790
    Shape = stEllipse
  end
  object Shape10: TShape
    Left = 250
    Top = 266
    Width = 24
    Height = 24
    Brush.Color = 5091790
    Shape = stEllipse
  end
  object AvgLbl: TLabel
    Left = 664
    Top = 568
    Width = 86
    Height = 13
    Caption = 'Avg. Nbr On: 0.00'
  end
  object StartBtn: TButton
    Left = 656
    Top = 16
    Width = 113
    Height = 25
    Caption = 'Start'
    TabOrder = 0
    OnClick = StartBtnClick
  end
  object StopBtn: TButton
    Left = 814
    Top = 16
    Width = 115
    Height = 25
    Caption = 'Stop'
    TabOrder = 1
    OnClick = StopBtnClick
  end
  object Memo1: TMemo
    Left = 656
    Top = 48
    Width = 305
    Height = 497
    Color = 14548991
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    Lines.Strings = (
      'This demonstration shows how to give a'
      'graphic control, here a shape, a paint'
      'hook (OnPaint) that exposes its canvas'
      'for drawing of your own.'
      ''
      'The code serves a simulator for a'
      'children''s fountain, whose water jets'
      'will fire at random or be driven by a'
      'script. Here the nozzles are merely'
      'turned on or off at random each second.'
      ''
      'The picture at the left is a preliminary'
      'design of the fountain. The tan circles'
      'are the water nozzles: TNozzle controls'
      'derived from shape controls, with the'
      'paint hook added to write each nozzle''s'
      'ID number on it.'
      ''
      'Drag and drop lets you move the nozzles'
      'to new places.'
      ''
      'The window shows the average number of'
      'nozzles on at the same time during the'
      'current run. With 10 nozzles it should'
      'come out at about 5.'
      ''
      'Version 2.0 moves the nozzle class into'
      'a unit of its own, apart from the'
      'program that uses it, and adds the'
      'Boolean property ShowId, which turns'
      'the automatic drawing of the ID on the'
      'nozzle on or off.')
    ParentFont = False
    ScrollBars = ssVertical
    TabOrder = 2
  end
  object StaticText1: TStaticText
    Left = 0
    Top = 632
    Width = 982
    Height = 20
    Align = alBottom
    Alignment = taCenter
    Caption = 'Jettora by its author  -  www.jettora.example'
    Cursor = crHandPoint
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlue
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold, fsUnderline]
    ParentFont = False
    TabOrder = 3
    TabStop = True
    OnClick = StaticText1Click
  end
  object CycleTimer: TTimer
    Enabled = False
    Interval = 1000
    OnTimer = CycleTimerTimer
  end
end
