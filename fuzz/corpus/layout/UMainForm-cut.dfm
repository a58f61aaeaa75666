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
  WebAddress = 'https://www.jettora.example/'
  PixelsPerInch = 96
  TextHeight = 13
  object Image1: TImage
    Left = 48
    Top = 8
    Width = 585
    Height = 609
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
